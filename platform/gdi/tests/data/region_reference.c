/* Builds the reference table of polygon regions: random rotated rectangles, random triangles and a
 * few self-crossing polygons in both fill modes. For each it asks the platform's region code for
 * the bounding box (GetRgnBox), the rectangle list (GetRegionData) and a handful of point tests
 * (PtInRegion), and prints one line per case. Built with mingw-w64 and run under wine by
 * make_region_table.sh; the drawing layer's tests only read the printed table. */
#include <windows.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static unsigned long long state = 0x2545F4914F6CDD1DULL;
static int Rand(int lo, int hi) /* inclusive */
{
    state ^= state << 13; state ^= state >> 7; state ^= state << 17;
    return lo + (int)(state % (unsigned long long)(hi - lo + 1));
}

/* Rounds half toward zero, as the design code turns rotated corners. */
static int RoundHalfTowardZero(double v)
{
    double t = (double)(long long)v;
    if (v > 0) return v > t + 0.5 ? (int)t + 1 : (int)t;
    return t - 0.5 > v ? (int)t - 1 : (int)t;
}

static void Emit(int id, const POINT* pts, int n, int mode)
{
    HRGN rgn = CreatePolygonRgn(pts, n, mode);
    RECT box;
    int kind = GetRgnBox(rgn, &box);
    DWORD size = GetRegionData(rgn, 0, NULL);
    RGNDATA* data = (RGNDATA*)malloc(size);
    GetRegionData(rgn, size, data);
    RECT* r = (RECT*)data->Buffer;
    int i;
    printf("case %d mode %d n %d pts", id, mode, n);
    for (i = 0; i < n; ++i) printf(" %ld %ld", pts[i].x, pts[i].y);
    printf(" kind %d box %ld %ld %ld %ld rects %lu", kind, box.left, box.top, box.right, box.bottom,
           data->rdh.nCount);
    for (i = 0; i < (int)data->rdh.nCount; ++i)
        printf(" %ld %ld %ld %ld", r[i].left, r[i].top, r[i].right, r[i].bottom);
    /* Point samples around the box, inside and out. */
    printf(" samples 8");
    for (i = 0; i < 8; ++i) {
        int x = Rand(box.left - 2, box.right + 1), y = Rand(box.top - 2, box.bottom + 1);
        printf(" %d %d %d", x, y, PtInRegion(rgn, x, y) ? 1 : 0);
    }
    printf("\n");
    free(data);
    DeleteObject(rgn);
}

int main(void)
{
    int id = 0, k, i;
    const double pi = 3.141592653589793;
    /* Rotated rectangles: a base rectangle turned about its middle by a whole-degree angle. */
    for (k = 0; k < 90; ++k) {
        int w = Rand(1, 80), h = Rand(1, 80);
        int l = Rand(-100, 100), t = Rand(-100, 100);
        int cx = (l + l + w) / 2, cy = (t + t + h) / 2;
        int angle = Rand(1, 359);
        double th = -angle * pi / 180.0;
        POINT c[4] = {{l, t}, {l + w, t}, {l + w, t + h}, {l, t + h}};
        for (i = 0; i < 4; ++i) {
            double dx = c[i].x - cx, dy = c[i].y - cy;
            c[i].x = cx + RoundHalfTowardZero(dx * cos(th) - dy * sin(th));
            c[i].y = cy + RoundHalfTowardZero(dx * sin(th) + dy * cos(th));
        }
        Emit(id++, c, 4, ALTERNATE);
    }
    /* Triangles, half of them in winding mode. */
    for (k = 0; k < 50; ++k) {
        POINT c[3];
        for (i = 0; i < 3; ++i) { c[i].x = Rand(-60, 60); c[i].y = Rand(-60, 60); }
        Emit(id++, c, 3, (k & 1) ? WINDING : ALTERNATE);
    }
    /* Self-crossing stars and bow ties, where the two fill modes differ. */
    for (k = 0; k < 12; ++k) {
        POINT c[5];
        int cx = Rand(-50, 50), cy = Rand(-50, 50), r = Rand(10, 60);
        double a0 = Rand(0, 71) * pi / 180.0;
        for (i = 0; i < 5; ++i) {
            double a = a0 + i * 4.0 * pi / 5.0;
            c[i].x = cx + RoundHalfTowardZero(r * cos(a));
            c[i].y = cy + RoundHalfTowardZero(r * sin(a));
        }
        Emit(id++, c, 5, ALTERNATE);
        Emit(id++, c, 5, WINDING);
    }
    return 0;
}
