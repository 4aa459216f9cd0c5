#include "VozudOzev/Platform/PreparedPage.hpp"

#include "VozudOzev/Platform/Leptonica.hpp"
#include "VozudOzev/Platform/LightShades.hpp"
#include "VozudOzev/Platform/Runs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <leptonica/allheaders.h>
#include <opencv2/imgproc.hpp>

namespace VozudOzev {

namespace {

std::array<size_t, 256> histogram(const std::vector<std::uint8_t>& grey)
{
    std::array<size_t, 256> hist{};
    for (auto g : grey)
        ++hist[g];
    return hist;
}

// The paper of a light page: the lightest shade that covers at least paperShare of what the
// commonest one does. A table whose grey header and total rows outweigh its white cells
// has the grey as its commonest shade; taken for the page, the white cells read as ink and
// the rules through them stay.
int paperShade(const std::vector<std::uint8_t>& grey, double paperShare)
{
    const auto hist = histogram(grey);
    const int mode = static_cast<int>(std::max_element(hist.begin(), hist.end()) - hist.begin());
    if (mode < 128 || paperShare <= 0)
        return mode;
    for (int v = 255; v > mode; --v)
        if (double(hist[v]) >= paperShare * double(hist[mode]))
            return v;
    return mode;
}

// Whether a run of ink is drawn as a line: not broken into many pale pieces (below
// `evenness` times its darkest tenth) that make more than a share of it. Small text enlarged
// runs its glyphs together into long runs through a pale join between each two glyphs; a
// line is the same all along, but for the few places where it meets a tinted band.
bool lineRun(std::vector<int>& sorted, const std::vector<int>& diffs, const TesseractRecognizer::Tuning& t)
{
    if (t.ruleEvenness <= 0)
        return true;
    sorted = diffs;
    const auto p90 = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() * 9 / 10);
    std::nth_element(sorted.begin(), p90, sorted.end());
    const double floor = t.ruleEvenness * *p90;
    size_t pale = 0;
    int pieces = 0;
    for (size_t i = 0; i < diffs.size(); ++i)
        if (diffs[i] < floor) {
            ++pale;
            if (i == 0 || diffs[i - 1] >= floor)
                ++pieces;
        }
    return double(pale) <= (1 - t.ruleEvenShare) * double(diffs.size()) || pieces < t.rulePalePieces;
}

// Paints out ink runs that are long, thin and drawn as lines: ruling lines. Text strokes are
// short, filled header bands are thick, and glyphs run together are broken by pale joins, so
// all stay.
void paintOutRules(std::vector<std::uint8_t>& g, int W, int H, int bg, int minRun, int maxThick,
                   const TesseractRecognizer::Tuning& t)
{
    auto at = [W](int x, int y) { return size_t(y) * W + x; };
    auto diff = [&](int x, int y) { return std::abs(int(g[at(x, y)]) - bg); };
    auto ink = [&](int x, int y) { return diff(x, y) >= 24; };
    std::vector<int> diffs;
    std::vector<int> sorted;
    // Bit 1: inside a long horizontal run; bit 2: inside a long vertical run; bit 4: the
    // horizontal run is glyphs run together. Thickness is measured over all long runs, so that
    // a filled band keeps its thickness with its lines of text in it; only line runs are painted.
    constexpr std::uint8_t across = 1, down = 2, glyphsAcross = 4;
    std::vector<std::uint8_t> mask(g.size(), 0);
    for (int y = 0; y < H; ++y)
        forEachRun(W, [&](int x) { return ink(x, y); }, [&](int s, int e) {
            if (e - s < minRun)
                return;
            diffs.clear();
            for (int x = s; x < e; ++x)
                diffs.push_back(diff(x, y));
            const std::uint8_t bits = lineRun(sorted, diffs, t) ? across : across | glyphsAcross;
            for (int x = s; x < e; ++x)
                mask[at(x, y)] |= bits;
        });
    // Glyphs run together along their line, not down the page: a long vertical run is a line
    // (one broken at each row of a table by the rows' fills and gaps as well).
    for (int x = 0; x < W; ++x)
        forEachRun(H, [&](int y) { return ink(x, y); }, [&](int s, int e) {
            if (e - s >= minRun)
                for (int y = s; y < e; ++y)
                    mask[at(x, y)] |= down;
        });
    // Only thin stretches are lines; a long run inside a thick block is a filled band.
    for (int x = 0; x < W; ++x)
        forEachRun(H, [&](int y) { return (mask[at(x, y)] & across) != 0; }, [&](int s, int e) {
            if (e - s <= maxThick)
                for (int y = s; y < e; ++y)
                    if ((mask[at(x, y)] & glyphsAcross) == 0)
                        g[at(x, y)] = static_cast<std::uint8_t>(bg);
        });
    for (int y = 0; y < H; ++y)
        forEachRun(W, [&](int x) { return (mask[at(x, y)] & down) != 0; }, [&](int s, int e) {
            if (e - s <= maxThick)
                for (int x = s; x < e; ++x)
                    g[at(x, y)] = static_cast<std::uint8_t>(bg);
        });
}

// Median height of the ink components that look like glyphs; 0 when none.
double medianGlyphHeight(const std::vector<std::uint8_t>& g, int W, int H, int bg)
{
    Leptonica::PixPtr bin(pixCreate(W, H, 1));
    if (!bin)
        return 0;
    l_uint32* data = pixGetData(bin.get());
    const int wpl = pixGetWpl(bin.get());
    for (int y = 0; y < H; ++y) {
        l_uint32* line = data + size_t(y) * wpl;
        for (int x = 0; x < W; ++x)
            if (std::abs(int(g[size_t(y) * W + x]) - bg) >= 48)
                SET_DATA_BIT(line, x);
    }
    BOXA* boxa = pixConnComp(bin.get(), nullptr, 8);
    if (!boxa)
        return 0;
    std::vector<int> heights;
    const int n = boxaGetCount(boxa);
    for (int i = 0; i < n; ++i) {
        l_int32 bx, by, bw, bh;
        if (boxaGetBoxGeometry(boxa, i, &bx, &by, &bw, &bh) == 0 && bh >= 4 && bh <= 200 && bw <= 4 * bh)
            heights.push_back(bh);
    }
    boxaDestroy(&boxa);
    if (heights.size() < 3)
        return 0;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

// Whether a light shade (a grey or tint under dark text) covers shadedShare of what the
// paper does: against the paper's one threshold the shade reads as ink and the rules across
// it stay, so such a page has its shades made background before the reading.
bool mostlyShaded(const std::vector<std::uint8_t>& grey, int paper, const TesseractRecognizer::Tuning& t)
{
    if (paper < 128 || t.shadedShare <= 0)
        return false;
    const auto hist = histogram(grey);
    for (int v = t.shades.floor; v <= paper - t.shades.step; ++v)
        if (double(hist[v]) >= t.shadedShare * double(hist[paper]))
            return true;
    return false;
}

// Page background, after turning a dark page light and making its light shades background.
int prepareGrey(std::vector<std::uint8_t>& grey, int W, int H, const TesseractRecognizer::Tuning& t)
{
    int bg = paperShade(grey, t.paperShare);
    const bool shaded = mostlyShaded(grey, bg, t);
    if (t.invertDark && bg < 128) {
        for (auto& v : grey)
            v = static_cast<std::uint8_t>(255 - v);
        bg = 255 - bg;
    }
    if (t.flattenShades || shaded)
        LightShades::flatten(grey, W, H, bg, medianGlyphHeight(grey, W, H, bg), t.shades);
    return bg;
}

// Enlargement that brings the median glyph to the target height, within the limits.
double scaleFor(const std::vector<std::uint8_t>& grey, int W, int H, int bg, const TesseractRecognizer::Tuning& t)
{
    double k = 1;
    if (t.targetGlyphHeight > 0) {
        const double glyph = medianGlyphHeight(grey, W, H, bg);
        if (glyph > 0)
            k = std::clamp(t.targetGlyphHeight / glyph, 1.0, t.maxUpscale);
        const double budget = std::min(t.maxEnlargedPixels > 0 ? t.maxEnlargedPixels : double(Image::maxPixels),
                                       double(Image::maxPixels));
        k = std::max(1.0, std::min(k, std::sqrt(budget / (double(W) * double(H)))));
    }
    return k;
}

// The grey page enlarged by k; the page itself when k is about 1.
void enlarge(PreparedPage& page, double k)
{
    if (k <= 1.0001)
        return;
    const int W = page.width;
    const int H = page.height;
    const int PW = static_cast<int>(W * k);
    const int PH = static_cast<int>(H * k);
    std::vector<std::uint8_t> big(size_t(PW) * PH);
    const cv::Mat src(H, W, CV_8UC1, page.grey.data());
    cv::Mat dst(PH, PW, CV_8UC1, big.data());
    cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_LINEAR);
    page.grey = std::move(big);
    page.width = PW;
    page.height = PH;
    page.scaleX = double(PW) / W;
    page.scaleY = double(PH) / H;
}

}  // namespace

PreparedPage PreparedPage::prepare(const Image& image, const TesseractRecognizer::Tuning& tuning)
{
    PreparedPage page;
    page.grey = image.grey();
    page.width = image.width;
    page.height = image.height;
    page.background = prepareGrey(page.grey, page.width, page.height, tuning);
    enlarge(page, scaleFor(page.grey, page.width, page.height, page.background, tuning));
    if (tuning.removeRules) {
        const int minRun = std::max(40, static_cast<int>(4 * tuning.targetGlyphHeight));
        paintOutRules(page.grey, page.width, page.height, page.background, minRun,
                      static_cast<int>(std::ceil(6 * page.scaleY)), tuning);
    }
    return page;
}

double PreparedPage::scale(const Image& image, const TesseractRecognizer::Tuning& tuning)
{
    if (image.empty())
        return 1;
    std::vector<std::uint8_t> grey = image.grey();
    const int bg = prepareGrey(grey, image.width, image.height, tuning);
    return scaleFor(grey, image.width, image.height, bg, tuning);
}

}  // namespace VozudOzev

namespace VozudOzev {

std::optional<Image> PreparedPage::shadesFlattened(const Image& image, const LightShades::Tuning& tuning)
{
    if (image.empty())
        return std::nullopt;
    std::vector<std::uint8_t> grey = image.grey();
    const int bg = paperShade(grey, TesseractRecognizer::Tuning{}.paperShare);
    // A dark page's light text is read inverted; its shades are no light cells under dark text.
    if (bg < 128 ||
        LightShades::flatten(grey, image.width, image.height, bg, medianGlyphHeight(grey, image.width, image.height, bg),
                             tuning) == 0)
        return std::nullopt;
    Image out(image.width, image.height);
    for (size_t i = 0; i < grey.size(); ++i)
        out.rgb[3 * i] = out.rgb[3 * i + 1] = out.rgb[3 * i + 2] = grey[i];
    return out;
}

}  // namespace VozudOzev
