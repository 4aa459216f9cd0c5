#include "VozudOzev/Platform/UniversalAmbigs.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

// A program linked with the library takes its loader in place of Tesseract's: were the
// program's definition not exported (a link option, a static archive member left out), every
// engine would load the table again, silently, at about a twentieth of a second a language.
TEST(UniversalAmbigs, TheProgramsDefinitionIsTheOneTesseractCalls)
{
    EXPECT_TRUE(UniversalAmbigs::inEffect());
}
