/*
 * Gives the reader typed storage to fill and the conversion a plain structure to read, without
 * checking or combining values itself. Entity records inherit the common part, so handle, layer,
 * colour and extrusion are reached the same way in them. Fields start with a default and a flag of
 * 0, and the flag shows whether the value came from the file. Where a record owns a list, plain
 * counters or indexes beside it carry the position from one group or record to the next.
 */
#pragma once
// The entity records of a parsed DXF drawing: present-flagged values, the common entity part,
// one record per DXF entity kind the import keeps, and their sub-element records. Records hold
// every group value as the file gave it; interpretation belongs to the conversion.

#include <cstdint>
#include <string>
#include <vector>

// A value and whether its group occurred in the record as read.
template <class T>
struct CSet {
  CSet() = default;
  // Sets a default without marking it present: m_color{256} reads 256 with m_bSet 0. The
  // conversion from T is implicit, which lets nested braces such as {{0.0}, {0.0}, {1.0}} fill a
  // point.
  CSet(T v, std::int32_t present = 0) : value(std::move(v)), m_bSet(present) {}
  // Assigning a plain T marks the field present even when it equals the default, so a 256 read
  // from the file differs from an omitted one only in m_bSet. Assigning a CSet copies the other
  // side's flag instead, and writing to value directly leaves the flag as it was.
  CSet& operator=(const T& v) {
    value = v;
    m_bSet = 1;
    return *this;
  }
  T value{};
  std::int32_t m_bSet = 0;
};

using CSet_CString = CSet<std::u16string>;
using CSet_double = CSet<double>;
using CSet_short = CSet<std::int16_t>;

inline constexpr double kDxfTwoPi = 6.283185307179586;
inline constexpr double kDxfHalfPi = 1.5707963267948966;

// X, Y and Z of groups n, n + 10 and n + 20, each with its own flag.
struct CDxfPoint {
  // A group 10 and 20 without a 30 leaves z at 0.0 with its flag 0, so a flat point can be told
  // from one given at height zero.
  CSet_double x, y, z;
};

struct CDxfEntity {
  CSet_CString m_handle;                   // 5
  CSet_CString m_layer{u"0"};              // 8
  CSet_CString m_lineType{u"BYLAYER"};     // 6
  CSet_short m_space;                      // 67
  CSet_short m_color{256};                 // 62
  CSet_short m_lineWeight{-3};             // 370
  CSet_double m_lineTypeScale{1.0};        // 48
  CSet_short m_visibility;                 // 60
  CDxfPoint m_extrusion{{0.0}, {0.0}, {1.0}};  // 210, 220, 230
};

struct CLine : CDxfEntity {
  CDxfPoint m_start;  // 10
  CDxfPoint m_end;    // 11
};

struct CRay : CDxfEntity {
  CDxfPoint m_base;       // 10
  CDxfPoint m_direction;  // 11
};
struct CXLine : CRay {};

struct CTen : CDxfEntity {
  CDxfPoint m_position;  // 10
};

struct CCircle : CDxfEntity {
  CDxfPoint m_center;  // 10
  CSet_double m_radius;  // 40
};

// Angles stay in the degrees DXF uses for arcs, while the ellipse parameters below are in radians.
struct CArc : CCircle {
  CSet_double m_startAngle;  // 50
  CSet_double m_endAngle;    // 51
};

struct CSolid : CDxfEntity {
  // Corner i comes from groups 10 + i, 20 + i and 30 + i, so m_corner[2] is 12, 22, 32. DXF gives
  // a SOLID's corners in zigzag order: the outline runs 0, 1, 3, 2.
  CDxfPoint m_corner[4];  // 10, 11, 12, 13
};
struct CHLine : CSolid {};

struct CEllipse : CDxfEntity {
  CDxfPoint m_center;            // 10
  // With centre (10, 5) and axis (3, 0) the major axis ends at (13, 5), and a ratio of 0.5 makes
  // the minor half-axis 1.5.
  CDxfPoint m_majorAxis;         // 11, relative to the centre
  CSet_double m_ratio{1.0};      // 40
  CSet_double m_startParam{0.0};  // 41
  CSet_double m_endParam{kDxfTwoPi};  // 42
};

struct CVertex : CDxfEntity {
  CDxfPoint m_location;     // 10
  CSet_double m_startWidth;  // 40
  CSet_double m_endWidth;    // 41
  // Tangent of a quarter of the arc's included angle, for the segment that starts at this vertex:
  // 0 is straight, 1 a half circle, and a negative value runs clockwise.
  CSet_double m_bulge;       // 42
  CSet_short m_flags;        // 70
};

struct CPolyLine : CDxfEntity {
  CSet_short m_flags;          // 70
  CSet_double m_startWidth;    // 40
  CSet_double m_endWidth;      // 41
  CSet_short m_meshM;          // 71
  CSet_short m_meshN;          // 72
  CSet_short m_smoothM;        // 73
  CSet_short m_smoothN;        // 74
  CSet_short m_curveType;      // 75
  // Sized from the VERTEX records counted in the first pass, as no group of the POLYLINE states
  // their number.
  std::vector<CVertex> m_vertices;
  // An absent group 66 reads as 1 here but as 0 in CInsert::m_attribsFollow.
  CSet_short m_verticesFollow{1};  // 66
  std::int32_t m_vertexCount = 0;
  std::int32_t m_vertexFill = 0;
};

struct CText : CDxfEntity {
  CDxfPoint m_align1;            // 10
  CSet_double m_height;          // 40
  CSet_CString m_text;           // 1
  CSet_double m_xScale{1.0};     // 41
  CSet_double m_rotation;        // 50
  CSet_CString m_style{u"STANDARD"};  // 7
  CSet_short m_generation;       // 71
  CSet_short m_hJustify;         // 72
  CSet_short m_vJustify;         // 73
  CDxfPoint m_align2;            // 11
};

struct CMText : CDxfEntity {
  CDxfPoint m_insert;              // 10
  CSet_double m_height;            // 40
  CSet_double m_width;             // 41
  CSet_short m_attachment{1};      // 71
  CSet_short m_direction{1};       // 72
  CSet_CString m_style{u"STANDARD"};  // 7
  // A direction, not an angle: (0, 1, 0) turns the text by 90 degrees.
  CDxfPoint m_xAxis{{1.0}, {0.0}, {0.0}};  // 11
  // The group-3 chunks in file order, then the group-1 text; the full text is their concatenation.
  std::vector<CSet_CString> m_chunks;
  std::int32_t m_chunkCount = 0;

  std::u16string FullText() const;
};

// The fields that ATTDEF and ATTRIB share; ATTDEF adds its prompt.
struct CAttribBase : CDxfEntity {
  CDxfPoint m_align1;         // 10
  CDxfPoint m_align2;         // 11
  CSet_double m_height;       // 40
  CSet_double m_xScale{1.0};  // 41
  CSet_short m_flags;         // 70
  CSet_short m_generation;    // 71
  CSet_short m_hJustify;      // 72
  // Group 74 here but 73 in CText, so the two cannot be filled by one shared mapping of codes.
  CSet_short m_vJustify;      // 74
  CSet_CString m_value;       // 1 (the default value of an ATTDEF)
  CSet_CString m_prompt;      // 3 (ATTDEF only)
  CSet_CString m_tag;         // 2
  // Unlike in CText and CMText, an absent group 7 leaves this empty rather than STANDARD.
  CSet_CString m_style;       // 7
  CSet_double m_rotation;     // 50
  CSet_double m_oblique;      // 51
};
struct CAttdef : CAttribBase {};
struct CAttrib : CAttribBase {};

struct CInsert : CDxfEntity {
  CSet_CString m_blockName;       // 2
  CDxfPoint m_insert;             // 10
  CSet_double m_scaleX{1.0};      // 41
  CSet_double m_scaleY{1.0};      // 42
  CSet_double m_scaleZ{1.0};      // 43
  CSet_double m_rotation;         // 50
  // The defaults of 1 make a plain INSERT a one-by-one array. Three columns at a spacing of 10 put
  // copies at offsets 0, 10 and 20.
  CSet_short m_columns{1};        // 70
  CSet_short m_rows{1};           // 71
  CSet_double m_columnSpacing;    // 44
  CSet_double m_rowSpacing;       // 45
  CSet_short m_attribsFollow{0};  // 66
  std::vector<CAttrib> m_attribs;
  std::int32_t m_attribCount = 0;
  std::int32_t m_attribFill = 0;
};

struct CDimension : CDxfEntity {
  CSet_CString m_blockName;   // 2
  CDxfPoint m_definition;     // 10
  CDxfPoint m_textMiddle;     // 11
  CDxfPoint m_cloneInsert;    // 12
  // In DXF the low three bits name the dimension kind and higher bits are flags, so 33 (32 + 1) is
  // an aligned dimension.
  CSet_short m_type;          // 70
  CSet_CString m_text;        // 1
  CSet_double m_textRotation;  // 53
  CSet_CString m_style;       // 3
};

struct CDimLinear : CDimension {
  CDxfPoint m_ext1;               // 13
  CDxfPoint m_ext2;               // 14
  CSet_double m_rotation;         // 50
  CSet_double m_oblique{kDxfHalfPi};  // 52
};
struct CDimAligned : CDimension {
  CDxfPoint m_ext1;  // 13
  CDxfPoint m_ext2;  // 14
};
struct CDimAngular : CDimension {
  // The names carry the group of x; y and z come from codes 10 and 20 higher, so m_p13.y is group
  // 23.
  CDxfPoint m_p13, m_p14, m_p15, m_p16;
};
struct CDimDiametric : CDimension {
  CDxfPoint m_curve;             // 15
  CSet_double m_leaderLength;    // 40
};
struct CDimRadial : CDimDiametric {};
struct CDimAngular3P : CDimension {
  CDxfPoint m_p13, m_p14, m_p15;
};
struct CDimOrdinate : CDimension {
  CDxfPoint m_feature;     // 13
  CDxfPoint m_leaderEnd;   // 14
};

struct CLeaderVertex {
  CSet_double x, y, z;  // 10, 20, 30
};

struct CLeader : CDxfEntity {
  CSet_CString m_style;        // 3
  CSet_short m_arrowhead;      // 71
  CSet_short m_pathType;       // 72
  CSet_short m_creation;       // 73
  CSet_short m_hookDirection;  // 74
  CSet_short m_hookLine;       // 75
  CSet_double m_textHeight;    // 40
  CSet_double m_textWidth;     // 41
  // Bound any index by the size of this vector, not by the file's count, because the reader may
  // cut the size a count asks for.
  std::vector<CLeaderVertex> m_vertices;
  std::int32_t m_vertexCount = 0;  // 76
  std::int32_t m_vertexIndex = 0;
  CSet_CString m_annotation;   // 340
  // Group 210 also has a place in the common part, where m_extrusion defaults to (0, 0, 1); this
  // one reads as zero when absent.
  CDxfPoint m_normal;          // 210
  CDxfPoint m_horizontal;      // 211
  CDxfPoint m_offset;          // 212
};

struct CMLineElements {
  std::vector<CSet_double> m_params;      // 41
  std::vector<CSet_double> m_fillParams;  // 42
  CSet_short m_paramCount;                // 74
  std::int32_t m_paramIndex = 0;
  CSet_short m_fillCount;                 // 75
  std::int32_t m_fillIndex = 0;
};

struct CMLineVertex {
  std::vector<CMLineElements> m_elements;
  std::int32_t m_elementIndex = 0;
  CDxfPoint m_vertex;     // 11
  CDxfPoint m_direction;  // 12
  CDxfPoint m_miter;      // 13
};

// Lists nest three deep: 3 vertices of 2 elements make 6 CMLineElements, each with its own
// parameter lists, so small counts can multiply into a large allocation.
struct CMLine : CDxfEntity {
  CSet_CString m_style;          // 2
  CSet_CString m_styleHandle;    // 340
  CSet_double m_scale{1.0};      // 40
  CSet_short m_justification;    // 70
  CSet_short m_flags;            // 71
  CSet_short m_elementCount;     // 73
  CSet_short m_vertexCount;      // 72
  std::int32_t m_vertexIndex = 0;
  std::vector<CMLineVertex> m_vertices;
  CDxfPoint m_start;             // 10
};

struct CKnot {
  CSet_double value;  // 40
};
struct CControlPoint {
  CSet_double x, y, z;  // 10, 20, 30
};
struct CFitPoint {
  CSet_double x, y, z;  // 11, 21, 31
};

struct CSpline : CDxfEntity {
  CSet_short m_flags;         // 70
  CSet_short m_degree;        // 71
  CSet_short m_knotCount;     // 72
  CSet_short m_controlCount;  // 73
  CSet_short m_fitCount;      // 74
  CSet_short m_weightCount;
  // Sixteen bits suffice for the spline indexes because list counts are cut to 32767: the last
  // element is 32766, and one step past it still fits.
  CSet_short m_knotIndex;
  CSet_short m_controlIndex;
  CSet_short m_fitIndex;
  // A well-formed B-spline has control points + degree + 1 knots, so 4 points of degree 3 need 8.
  // The record keeps the counts separately and does not enforce this.
  std::vector<CKnot> m_knots;
  std::vector<CControlPoint> m_controlPoints;
  std::vector<CFitPoint> m_fitPoints;
  std::vector<CSet_double> m_weights;
  // A missing tangent reads as (0, 0, 0), so only the flags tell it from a given one.
  CDxfPoint m_startTangent;          // 12
  CDxfPoint m_endTangent;            // 13
  CSet_double m_knotTolerance{1e-7};     // 42
  CSet_double m_controlTolerance{1e-7};  // 43
  CSet_double m_fitTolerance{1e-7};      // 44
};

struct CMLSElements {
  CSet_double m_offset{0.0};            // 49
  CSet_short m_color{256};              // 62
  CSet_CString m_lineType{u"BYLAYER"};  // 6
};

// An MLINESTYLE object: no common entity part.
struct CMLineStyle {
  CSet_CString m_handle;         // 5
  CSet_CString m_name;           // 2
  CSet_short m_flags;            // 70
  CSet_CString m_description;    // 3
  // Group 62 is also the colour of an element. Which one is meant depends on its place in the
  // record: the fill colour comes before the first element's group 49, an element's colour after
  // its own.
  CSet_short m_fillColor;        // 62
  // In degrees; 90 cuts the ends square to the line.
  CSet_double m_startAngle{90.0};  // 51
  CSet_double m_endAngle{90.0};    // 52
  CSet_short m_elementCount;     // 71
  std::vector<CMLSElements> m_elements;
  std::int32_t m_elementIndex = 0;
};
