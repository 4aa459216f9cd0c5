// Prints the bands a page's reading is parted into, per image: the prepared page's size and
// each band's rows. Developer tool for looking at which captures are read in bands.
//
// usage: page-bands IMAGE ...

#include "VozudOzev/OCR/ImageLoader.hpp"
#include "VozudOzev/Platform/PageBands.hpp"
#include "VozudOzev/Platform/PreparedPage.hpp"
#include "VozudOzev/Platform/TesseractRecognizer.hpp"

#include <exception>
#include <iostream>

using namespace VozudOzev;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: page-bands IMAGE ...\n";
        return 64;
    }
    const TesseractRecognizer::Tuning tuning;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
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
