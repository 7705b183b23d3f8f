/* Builds the reference table of drawn pixels: one-pixel lines in every direction (with the exact
 * half-way cases), styled lines, polygon fills in both fill modes, rectangles and hatched
 * brushes, rectangles under mixing ROP2 codes, open paths stroked and filled, and fill
 * rectangles inverted in device space, each drawn by the platform's drawing code on a 64 x 64
 * white DIB section and listed pixel by pixel (black pixels as "x,y", other colours as "x,y*").
 * Built with mingw-w64 and run under wine by make_region_table.sh; the drawing layer's tests
 * only read the printed table. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

static unsigned long long state = 0x9E3779B97F4A7C15ULL;
static int Rand(int lo, int hi) /* inclusive */
{
    state ^= state << 13; state ^= state >> 7; state ^= state << 17;
    return lo + (int)(state % (unsigned long long)(hi - lo + 1));
}

static void* bits;
static HDC dc;

static void Clear(void) { PatBlt(dc, 0, 0, 64, 64, WHITENESS); }

static void Dump(const char* head)
{
    unsigned* p = (unsigned*)bits;
    int x, y;
    GdiFlush();
    printf("%s :", head);
    for (y = 0; y < 64; ++y)
        for (x = 0; x < 64; ++x) {
            unsigned v = p[y * 64 + x] & 0xFFFFFF;
            if (v != 0xFFFFFF) printf(" %d,%d%s", x, y, v == 0 ? "" : "*");
        }
    printf("\n");
}

int main(void)
{
    BITMAPINFO bi;
    HBITMAP bm;
    char head[256];
    int k, i;
    ZeroMemory(&bi, sizeof bi);
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 64;
    bi.bmiHeader.biHeight = -64;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(0);
    bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, 0, 0);
    SelectObject(dc, bm);

    /* One-pixel lines: random ones, then x-major and y-major ones with exact halves. */
    SelectObject(dc, GetStockObject(BLACK_PEN));
    for (k = 0; k < 150; ++k) {
        int x0 = Rand(4, 59), y0 = Rand(4, 59), x1, y1;
        if (k < 50) {
            x1 = Rand(-10, 73);
            y1 = Rand(-10, 73);
        } else {
            int major = Rand(1, 12) * 2, minor = major / 2;
            int sMajor = Rand(0, 1) ? 1 : -1, sMinor = Rand(0, 1) ? 1 : -1;
            if (k < 100) { x1 = x0 + sMajor * major; y1 = y0 + sMinor * minor; }
            else { x1 = x0 + sMinor * minor; y1 = y0 + sMajor * major; }
        }
        Clear();
        MoveToEx(dc, x0, y0, NULL);
        LineTo(dc, x1, y1);
        sprintf(head, "line %d %d %d %d", x0, y0, x1, y1);
        Dump(head);
    }

    /* Styled one-pixel lines, transparent and with a red background. */
    for (k = 0; k < 16; ++k) {
        int style = PS_DASH + k % 4, opaque = k >= 8;
        int x0 = Rand(0, 20), y0 = Rand(0, 63), x1 = Rand(40, 63), y1 = Rand(0, 63);
        HPEN pen = CreatePen(style, 0, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
        SetBkColor(dc, RGB(255, 0, 0));
        Clear();
        MoveToEx(dc, x0, y0, NULL);
        LineTo(dc, x1, y1);
        sprintf(head, "styled %d %d %d %d %d %d", style, opaque, x0, y0, x1, y1);
        Dump(head);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));

    /* Polygons filled without an outline, in both fill modes. */
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    for (k = 0; k < 40; ++k) {
        POINT p[6];
        int n = Rand(3, 6), mode = (k & 1) ? WINDING : ALTERNATE;
        int len = sprintf(head, "polygon %d %d", mode, n);
        for (i = 0; i < n; ++i) {
            p[i].x = Rand(-5, 68);
            p[i].y = Rand(-5, 68);
            len += sprintf(head + len, " %ld %ld", p[i].x, p[i].y);
        }
        SetPolyFillMode(dc, mode);
        Clear();
        Polygon(dc, p, n);
        Dump(head);
    }

    /* Rectangles with a black outline and a red fill, then without an outline. */
    {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        SelectObject(dc, red);
        for (k = 0; k < 16; ++k) {
            int l = Rand(-3, 40), t = Rand(-3, 40), r = l + Rand(1, 30), b = t + Rand(1, 30), pen = k < 10;
            SelectObject(dc, GetStockObject(pen ? BLACK_PEN : NULL_PEN));
            Clear();
            Rectangle(dc, l, t, r, b);
            sprintf(head, "rectangle %d %d %d %d %d", pen, l, t, r, b);
            Dump(head);
        }
    }

    /* Hatched brushes at several brush origins, transparent and on a red background. */
    for (k = 0; k < 12; ++k) {
        int hatch = k % 6, opaque = k >= 6, ox = Rand(0, 7), oy = Rand(0, 7);
        HBRUSH brush = CreateHatchBrush(hatch, RGB(0, 0, 0));
        RECT r;
        r.left = Rand(0, 10); r.top = Rand(0, 10); r.right = Rand(30, 64); r.bottom = Rand(30, 64);
        SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
        SetBkColor(dc, RGB(255, 0, 0));
        SetBrushOrgEx(dc, ox, oy, NULL);
        Clear();
        FillRect(dc, &r, brush);
        sprintf(head, "hatch %d %d %d %d %ld %ld %ld %ld", hatch, opaque, ox, oy, r.left, r.top, r.right, r.bottom);
        Dump(head);
        DeleteObject(brush);
    }
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetBrushOrgEx(dc, 0, 0, NULL);

    /* Rectangles with a pen under mixing ROP2 codes: the border pixels get the pen's operation
     * once, the inside the brush's. Pen and brush are black (0) or white (1). */
    {
        static const int rops[][3] = {{R2_NOT, 0, 0}, {R2_NOTXORPEN, 0, 0}, {R2_XORPEN, 1, 1},
                                      {R2_XORPEN, 1, 0}, {R2_NOTMASKPEN, 0, 1}, {R2_MERGENOTPEN, 0, 0}};
        for (k = 0; k < 12; ++k) {
            const int* rop = rops[k % 6];
            int l = Rand(2, 30), t = Rand(2, 30), r = l + Rand(3, 30), b = t + Rand(3, 30);
            HPEN pen = CreatePen(PS_SOLID, 1, rop[1] ? RGB(255, 255, 255) : RGB(0, 0, 0));
            HBRUSH brush = CreateSolidBrush(rop[2] ? RGB(255, 255, 255) : RGB(0, 0, 0));
            HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
            Clear();
            SetROP2(dc, rop[0]);
            Rectangle(dc, l, t, r, b);
            SetROP2(dc, R2_COPYPEN);
            sprintf(head, "roprect %d %d %d %d %d %d %d", rop[0], rop[1], rop[2], l, t, r, b);
            Dump(head);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
    }

    /* Paths left open, stroked and filled at once: black pen, red brush. */
    {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ oldBrush = SelectObject(dc, red);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        for (k = 0; k < 10; ++k) {
            POINT p[5];
            int n = Rand(3, 5);
            int len = sprintf(head, "openpath %d", n);
            for (i = 0; i < n; ++i) {
                p[i].x = Rand(2, 61);
                p[i].y = Rand(2, 61);
                len += sprintf(head + len, " %ld %ld", p[i].x, p[i].y);
            }
            Clear();
            BeginPath(dc);
            MoveToEx(dc, p[0].x, p[0].y, NULL);
            PolylineTo(dc, p + 1, n - 1);
            EndPath(dc);
            StrokeAndFillPath(dc);
            Dump(head);
        }
        SelectObject(dc, oldBrush);
        DeleteObject(red);
    }

    /* Fill rectangles inverted in device space: given inverted, or turned by a y-up (1) or
     * mirrored (2) mapping; FillRect and PatBlt. */
    for (k = 0; k < 24; ++k) {
        int map = k % 3, patblt = (k / 3) % 2;
        int l = Rand(4, 40), t = Rand(4, 40), r = l + Rand(2, 20), b = t + Rand(2, 20);
        Clear();
        if (map == 0) {
            int swap;
            if (k % 2) { swap = l; l = r; r = swap; }
            if ((k / 2) % 2 || !(k % 2)) { swap = t; t = b; b = swap; }
        } else {
            SetMapMode(dc, MM_ANISOTROPIC);
            SetWindowExtEx(dc, 64, 64, NULL);
            SetViewportExtEx(dc, map == 2 ? -64 : 64, map == 1 ? -64 : 64, NULL);
            SetViewportOrgEx(dc, map == 2 ? 64 : 0, map == 1 ? 64 : 0, NULL);
        }
        if (patblt) {
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            PatBlt(dc, l, t, r - l, b - t, PATCOPY);
        } else {
            RECT rc;
            rc.left = l; rc.top = t; rc.right = r; rc.bottom = b;
            FillRect(dc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
        }
        SetMapMode(dc, MM_TEXT);
        SetViewportOrgEx(dc, 0, 0, NULL);
        sprintf(head, "invertedfill %d %d %d %d %d %d", map, patblt, l, t, r, b);
        Dump(head);
    }
    return 0;
}
