#include "VozudOzev/Platform/LightShades.hpp"

#include "VozudOzev/Platform/Runs.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace VozudOzev::LightShades {

namespace {

// Whether a pixel stands lighter than the shade under it by as much as light text does.
bool lighter(std::uint8_t g, std::uint8_t shade, int background)
{
    return g >= shade + std::max(8, (background - shade) / 2);
}

// Light pixels of the shaded mask running straight for `run` pixels or more, across or down,
// taken out of it: the page showing between boxed cells, where light text has short strokes.
// Each box is then an area of its own, judged on its own ink.
void cutLightLines(cv::Mat& shaded, const cv::Mat& src, const cv::Mat& local, int background, int run)
{
    cv::Mat light(shaded.size(), CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < shaded.rows; ++y)
        for (int x = 0; x < shaded.cols; ++x)
            light.at<std::uint8_t>(y, x) =
                shaded.at<std::uint8_t>(y, x) != 0 && lighter(src.at<std::uint8_t>(y, x), local.at<std::uint8_t>(y, x), background);
    cv::Mat cut(shaded.size(), CV_8UC1, cv::Scalar(0));
    const auto mark = [&](bool across) {
        const int lines = across ? light.rows : light.cols;
        const int length = across ? light.cols : light.rows;
        for (int i = 0; i < lines; ++i)
            forEachRun(length, [&](int k) { return light.at<std::uint8_t>(across ? i : k, across ? k : i) != 0; },
                       [&](int from, int to) {
                           if (to - from >= run)
                               for (int k = from; k < to; ++k)
                                   cut.at<std::uint8_t>(across ? i : k, across ? k : i) = 1;
                       });
    };
    mark(true);
    mark(false);
    shaded.setTo(0, cut);
}

}  // namespace

int flatten(std::vector<std::uint8_t>& grey, int width, int height, int background, double glyph,
            const Tuning& tuning)
{
    if (width <= 0 || height <= 0 || grey.size() != static_cast<size_t>(width) * height)
        return 0;
    // The median over a window wider than a glyph's strokes is the background under the text,
    // and keeps a shaded area's straight edges where it ends.
    int k = glyph > 0 ? static_cast<int>(std::lround(tuning.window * glyph)) : tuning.defaultWindow;
    k = std::max(3, k | 1);
    if (k > std::min(width, height))
        return 0;
    const cv::Mat src(height, width, CV_8UC1, grey.data());
    cv::Mat local;
    cv::medianBlur(src, local, k);
    cv::Mat shaded(height, width, CV_8UC1, cv::Scalar(0));
    bool any = false;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* m = local.ptr<std::uint8_t>(y);
        std::uint8_t* s = shaded.ptr<std::uint8_t>(y);
        for (int x = 0; x < width; ++x)
            if (m[x] >= tuning.floor && background - m[x] >= tuning.step) {
                s[x] = 1;
                any = true;
            }
    }
    if (!any)
        return 0;
    cutLightLines(shaded, src, local, background, static_cast<int>(std::lround(tuning.gapRun * k)));
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int n = cv::connectedComponentsWithStats(shaded, labels, stats, centroids, 8, CV_32S);
    // Per area: its dark ink and its light ink.
    std::vector<long> dark(n, 0);
    std::vector<long> light(n, 0);
    for (int y = 0; y < height; ++y) {
        const int* l = labels.ptr<int>(y);
        const std::uint8_t* m = local.ptr<std::uint8_t>(y);
        const std::uint8_t* g = src.ptr<std::uint8_t>(y);
        for (int x = 0; x < width; ++x) {
            if (l[x] == 0)
                continue;
            if (g[x] + tuning.inkStep <= m[x])
                ++dark[l[x]];
            else if (lighter(g[x], m[x], background))
                ++light[l[x]];
        }
    }
    std::vector<bool> flat(n, false);
    int areas = 0;
    for (int i = 1; i < n; ++i) {
        const bool wide = std::min(stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT)) * 2 >= k;
        if (wide && static_cast<double>(light[i]) <= tuning.lightShare * static_cast<double>(dark[i])) {
            flat[i] = true;
            ++areas;
        }
    }
    if (areas == 0)
        return 0;
    for (int y = 0; y < height; ++y) {
        const int* l = labels.ptr<int>(y);
        const std::uint8_t* m = local.ptr<std::uint8_t>(y);
        std::uint8_t* g = grey.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            if (l[x] != 0 && flat[l[x]])
                g[x] = static_cast<std::uint8_t>(std::clamp(g[x] * background / std::max<int>(1, m[x]), 0, 255));
    }
    return areas;
}

}  // namespace VozudOzev::LightShades
