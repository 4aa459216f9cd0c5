#include "VozudOzev/Platform/UniversalAmbigs.hpp"

#include <dlfcn.h>

// Tesseract's own declaration is in a header it does not install; this one has the same
// name and parameters, and so the same symbol, which its loader calls through the library's
// symbol table.
namespace tesseract {
class UNICHARSET;
class UnicharAmbigs {
public:
    void LoadUniversal(const UNICHARSET& encoderSet, UNICHARSET* unicharset);
};
}  // namespace tesseract

void tesseract::UnicharAmbigs::LoadUniversal(const UNICHARSET&, UNICHARSET*) {}

namespace VozudOzev::UniversalAmbigs {

bool inEffect()
{
    // The definition the dynamic linker gives Tesseract's call is in this program's own
    // object, not in Tesseract's library.
    void* taken = dlsym(RTLD_DEFAULT, "_ZN9tesseract13UnicharAmbigs13LoadUniversalERKNS_10UNICHARSETEPS1_");
    Dl_info where{};
    Dl_info ours{};
    return taken != nullptr && dladdr(taken, &where) != 0 &&
           dladdr(reinterpret_cast<void*>(&inEffect), &ours) != 0 && where.dli_fbase == ours.dli_fbase;
}

}  // namespace VozudOzev::UniversalAmbigs
