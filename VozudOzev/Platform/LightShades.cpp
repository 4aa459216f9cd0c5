#include "VozudOzev/Platform/LightShades.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace VozudOzev::LightShades {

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
            else if (g[x] >= m[x] + std::max(8, (background - m[x]) / 2))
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
