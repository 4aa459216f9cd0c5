#pragma once

#include "VozudOzev/Extraction/StructureAssembler.hpp"
#include "VozudOzev/Extraction/TableEngine.hpp"
#include "VozudOzev/Extraction/TableExtraction.hpp"
#include "VozudOzev/Platform/ComputeUnits.hpp"
#include "VozudOzev/Structure/ModelLocation.hpp"
#include "VozudOzev/TextGrid/Passes/PassSwitches.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VozudOzev {

class TableExtractor;

// The one place a recognition engine is made. The application, the driver, the
// benchmarks and the tests all build here, so what users get is what is measured.
// A capture goes one way: read the page, find the grid (by the structure models or by
// the screen table recogniser, each handing on a Table), repair; the caller runs trust.
class Pipeline final : public TableEngine {
public:
    // How the grid is found.
    enum class Road {
        automatic,  // the structure models when they load, else the screen recogniser
        structure,  // the structure models; fails without them
        assembler,  // the assembler with no predicted structure: its fallbacks and passes
        screen,     // the screen table recogniser (engine "A")
        text,       // the text grid from word gaps alone (engine "B")
        rules,      // the text grid following ruling lines (engine "B+")
    };

    struct Options {
        Road road = Road::automatic;
        std::optional<ModelLocation> models;
        // Its OCR settings are the ones every road reads with.
        StructureAssembler assembler = StructureAssembler::recommended();
        ComputeUnits computeUnits = ComputeUnits::cpuAndGPU;
        // The screen table recogniser's passes left out or tuned (developer switches).
        PassSwitches screenPasses;

        bool operator==(const Options&) const = default;
    };

    // The road's name on the driver's command line ("auto", "structure", ...).
    static std::string_view roadName(Road road);
    static std::optional<Road> roadNamed(std::string_view name);

    // The options the application and the driver's default use: the models of the folder
    // given, the recommended assembler, decimal commas preferred where the user's numbers
    // are written so.
    static Options standardOptions(const std::optional<ModelLocation>& models, bool preferDecimalComma);

    // Builds the road asked for. The automatic road falls back to the screen recogniser
    // when the models are missing, unreadable or broken, and keeps why; the structure
    // road throws that. Any other failure is thrown, and so are screen pass switches that
    // name no pass or parameter there is.
    static std::shared_ptr<const Pipeline> make(Options options);

    // The road taken: never automatic.
    Road road() const { return road_; }
    const Options& options() const { return options_; }
    // Why the automatic road did not take the structure models.
    const std::optional<std::string>& modelProblem() const { return modelProblem_; }

    TableExtraction::Extraction extract(const Image& image, Dpi dpi, const std::string& id) const override;

    // The screen and text roads over lines read before (the driver's OCR cache); the
    // other roads read the page themselves.
    TableExtraction::Extraction extract(std::vector<OCRLine> lines, const Image& image, Dpi dpi,
                                        const std::string& id) const;

private:
    Pipeline(Options options, Road road) : options_(std::move(options)), road_(road) {}

    TableExtraction::Extraction fromLines(std::vector<OCRLine> lines, const Image& image, const std::string& id,
                                          double readMs) const;

    Options options_;
    Road road_;
    std::optional<std::string> modelProblem_;
    std::shared_ptr<const TableExtractor> extractor_;
};

}  // namespace VozudOzev
