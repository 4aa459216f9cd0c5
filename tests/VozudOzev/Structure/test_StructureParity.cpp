#include "VozudOzev/Structure/TableFormer.hpp"

#include "Support/DecoderFixtures.hpp"
#include "VozudOzev/Platform/Leptonica.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace VozudOzev;
using namespace TestSupport;

namespace {

fs::path parityFolder()
{
    return fs::path(VANTREL_SOURCE_DIR) / "tools/fixtures/structure-parity";
}

// The parity model folder under `dir`: the committed encoder, index and configuration,
// and the decoder weights rebuilt from the golden's recipe.
void writeParityModel(const fs::path& dir, const nlohmann::json& golden)
{
    fs::create_directories(dir);
    const fs::path src = parityFolder();
    fs::copy(src / "TableFormerEncoder.mlpackage", dir / "TableFormerEncoder.mlpackage", fs::copy_options::recursive);
    fs::copy_file(src / "TableFormerDecoder.json", dir / "TableFormerDecoder.json");
    fs::copy_file(src / "TableFormerConfig.json", dir / "TableFormerConfig.json");
    DecoderFixtures::writeFloats(dir / "TableFormerDecoder.bin", DecoderFixtures::randomWeights(golden));
}

}  // namespace

// The training code's PyTorch model (tools/fixtures/gen_structure_parity.py) and the C++
// road read the same crops: the input preparation, the encoder exported to ONNX and run by
// OpenCV, and the C++ decoder with its box head give the same tags, classes and boxes.
TEST(StructureParity, CppRoadMatchesThePyTorchModel)
{
    const auto golden = DecoderFixtures::readJSON(parityFolder() / "golden.json");
    std::string pattern = (fs::temp_directory_path() / "vozudozev-parity.XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path root = pattern;
    writeParityModel(root / "model", golden);

    // The package is compiled into a cache under TMPDIR: a private one.
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", root.c_str(), 1);
    const TableFormer model(ModelLocation(root / "model"), ComputeUnits::cpuOnly);
    old ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");

    ASSERT_GE(golden["cases"].size(), 3u);
    for (const auto& c : golden["cases"]) {
        const std::string name = c["crop"].get<std::string>();
        SCOPED_TRACE(name);
        const auto file = Leptonica::readFile((parityFolder() / name).string());
        ASSERT_TRUE(file);
        const auto p = model.predict(RGBImage(file->image));
        std::vector<std::string> tags;
        for (int id : p.sequence)
            tags.push_back(model.revWordMap().at(id));
        EXPECT_EQ(tags, c["tags"].get<std::vector<std::string>>());
        EXPECT_EQ(p.classes, c["classes"].get<std::vector<int>>());
        ASSERT_EQ(p.boxes.size(), c["boxes"].size());
        for (size_t i = 0; i < p.boxes.size(); ++i)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(p.boxes[i][k], c["boxes"][i][k].get<double>(), 1e-3) << "box " << i << " value " << k;
    }
    fs::remove_all(root);
}
