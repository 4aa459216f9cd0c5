// Prints the bands a page's reading would be parted into, per image: the prepared page's size
// and each band's rows. Developer tool for looking at which captures are read in bands.
//
// usage: page-bands [--max-bands N] IMAGE ...
//   --max-bands N   at most N bands a page (default 4; the recogniser's own default reads
//                   every page whole)

#include "VozudOzev/OCR/ImageLoader.hpp"
#include "VozudOzev/Platform/PageBands.hpp"
#include "VozudOzev/Platform/PreparedPage.hpp"
#include "VozudOzev/Platform/TesseractRecognizer.hpp"

#include <charconv>
#include <exception>
#include <string_view>
#include <iostream>

using namespace VozudOzev;

int main(int argc, char** argv)
{
    TesseractRecognizer::Tuning tuning;
    tuning.bands.maxBands = 4;
    int first = 1;
    if (argc > 2 && std::string_view(argv[1]) == "--max-bands") {
        const std::string_view n = argv[2];
        if (std::from_chars(n.data(), n.data() + n.size(), tuning.bands.maxBands).ptr != n.data() + n.size() ||
            tuning.bands.maxBands < 1) {
            std::cerr << "page-bands: --max-bands takes a whole number of 1 or more\n";
            return 64;
        }
        first = 3;
    }
    if (first >= argc) {
        std::cerr << "usage: page-bands [--max-bands N] IMAGE ...\n";
        return 64;
    }
    int failed = 0;
    for (int i = first; i < argc; ++i) {
        try {
            const PreparedPage page = PreparedPage::prepare(ImageLoader::load(argv[i]), tuning);
            const auto bands = PageBands::of(page, tuning.bands);
            std::cout << argv[i] << '\t' << page.width << 'x' << page.height << '\t' << bands.size();
            for (const PageBands::Band& b : bands)
                std::cout << '\t' << b.top << '-' << b.bottom;
            std::cout << '\n';
        } catch (const std::exception& e) {
            std::cerr << "page-bands: " << argv[i] << ": " << e.what() << '\n';
            failed = 1;
        }
    }
    return failed;
}
