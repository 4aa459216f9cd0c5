// Runs one extraction on an image file and writes the result. Used by benchmarks, corpus
// evaluation and bug reports.

#include "VozudOzev/Model/Clock.hpp"
#include "VozudOzev/Extraction/Pipeline.hpp"
#include "VozudOzev/Export/ExportFormat.hpp"
#include "VozudOzev/OCR/ImageLoader.hpp"
#include "VozudOzev/Model/JSONIO.hpp"
#include "VozudOzev/Locale/LocaleIdentifier.hpp"
#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"
#include "VozudOzev/Structure/ImageResolution.hpp"
#include "VozudOzev/Trust/TrustAnalyzer.hpp"
#include "VozudOzev/Model/VozudOzevError.hpp"
#include "VozudOzev/Platform/ModelError.hpp"
#include "VozudOzev/Structure/StructurePredictor.hpp"
#include "VozudOzev/TextGrid/Passes/PassSwitches.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <langinfo.h>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

using namespace VozudOzev;

namespace {

// Turns the command line into an Arguments record, loads one image, runs a single Pipeline
// extraction and writes the rendered text to standard output or to a file. main looks for -h or
// --help before any "--", then parse checks every argument and combination before the image is
// touched, so a usage error never reads the file. run builds the pipeline options, then either
// predicts structure alone or extracts, possibly from cached OCR lines. It then applies trust
// analysis if asked and renders the chosen format. Exit codes keep usage (64), image loading (2)
// and recognition or output failure (1) apart.
constexpr int exitRecognitionFailed = 1;
constexpr int exitImageFailed = 2;
// 64 is the value sysexits.h names EX_USAGE; page-bands returns the same for its usage errors.
constexpr int exitUsage = 64;

const char* usageText =
    "usage: vozudozev-extract [--engine E] [--models DIR] [--options LIST] [--structure-only]\n"
    "                         [--dpi X[,Y]] [--format F] [--trust [T]] [-o FILE] [--] IMAGE\n"
    "  --engine auto       the structure engine when the models load, else document (default)\n"
    "  --engine structure  the structure models with the assembler (fails without models)\n"
    "  --engine assembler  the assembler with no predicted structure: its fallbacks and passes\n"
    "  --engine text       the text-only engine\n"
    "  --engine rules      the text grid with ruling lines\n"
    "  --engine document   the screen table recogniser (what auto takes without models)\n"
    "  --models DIR        the model folder (default: Resources/Models of the source tree)\n"
    "  --options LIST      assembler switches, comma-separated, \"-name\" to switch one off,\n"
    "                      applied to the recommended set\n"
    "  --structure-only    print the predicted structure file instead (structure engine)\n"
    "  --dpi X[,Y]         the image's resolution; default: from the file, else 72\n"
    "  --ocr-lines FILE    text and document engines: the OCR lines of FILE, written there\n"
    "                      first when it does not exist (measuring structure changes fast)\n"
    "  --format F          json (the engine output, default), tsv, html, csv, md, ai\n"
    "                      (AI-context Markdown), doc (the JSON export document) or\n"
    "                      xlsx (a workbook; binary, so give -o FILE)\n"
    "  --trust [T]         flag the cells that need a look (threshold T, default 0.8);\n"
    "                      number and date conventions fall back to LC_ALL / LANG\n"
    "  -o FILE             write to FILE instead of standard output\n"
    "  --skip NAME         leave out a pass of the screen table recogniser (document engine);\n"
    "                      repeatable, or a comma-separated list\n"
    "  --param PASS.FIELD=VALUE  set a parameter of a screen table pass; repeatable\n"
    "  --list-passes       print the screen table passes of each stage with their parameters\n";

// An empty problem prints only the usage text. It always returns exitUsage, so callers can return
// its result directly from main.
int usage(const std::string& problem)
{
    if (!problem.empty())
        std::cerr << "vozudozev-extract: " << problem << "\n";
    std::cerr << usageText;
    return exitUsage;
}

// from_chars must consume the whole view. "0.8" gives 0.8, but "0.8x", " 0.8" and "" give nothing,
// so a stray suffix is never silently dropped.
std::optional<double> parseNumber(std::string_view s)
{
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<double> parsePositive(std::string_view s)
{
    auto v = parseNumber(s);
    // The negated test also rejects NaN, which from_chars accepts from "nan". The upper bound
    // rejects "inf", so the accepted range is (0, 1e6].
    if (!v || !(*v > 0) || *v > 1e6)
        return std::nullopt;
    return v;
}

// "300" gives {300, 300} and "300,150" gives {300, 150}. "300," and ",300" fail on their empty
// half. "1,2,3" fails because "2,3" is not a number.
std::optional<Dpi> parseDpi(std::string_view s)
{
    const auto comma = s.find(',');
    auto x = parsePositive(s.substr(0, comma));
    if (!x)
        return std::nullopt;
    if (comma == std::string_view::npos)
        return Dpi{*x, *x};
    auto y = parsePositive(s.substr(comma + 1));
    if (!y)
        return std::nullopt;
    return Dpi{*x, *y};
}

// Every comma separates, and empty pieces are kept: "a,,b" gives {"a", "", "b"}, "a," gives {"a",
// ""} and "" gives {""}. The <= in the loop condition is what yields the final empty piece after a
// trailing comma.
std::vector<std::string> splitList(std::string_view s)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t comma = s.find(',', start);
        out.emplace_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// Unset optionals mean "not given". Without options the recommended assembler set stays, without
// dpi it comes from the file, and without trust there is no analysis. An empty outPath means
// standard output, and an empty ocrLinesPath means no cache.
struct Arguments {
    std::string engine = "auto";
    std::string models = std::string(VANTREL_SOURCE_DIR) + "/Resources/Models";
    std::optional<std::string> options;
    bool structureOnly = false;
    std::optional<Dpi> dpi;
    std::string format = "json";
    std::optional<double> trust;
    std::string outPath;
    std::string imagePath;
    std::string ocrLinesPath;
    PassSwitches passes;
    bool listPasses = false;
};

// The usage problem, or nothing when the arguments are sound.
std::optional<std::string> parse(int argc, char** argv, Arguments& a)
{
    bool operands = false;  // after "--" an argument is an image's name, dash or not
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!operands && arg == "--") {
            operands = true;
            continue;
        }
        // Once "--" is seen, even a second "--" or "-x" is taken as an image name.
        if (operands) {
            if (!a.imagePath.empty())
                return "only one image at a time";
            a.imagePath = arg;
            continue;
        }
        // Advances i past the value it returns, so the loop skips it. The value is taken even when
        // it starts with a dash: "--format -o" sets the format to "-o", which later fails as an
        // unknown format.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--engine" || arg == "--models" || arg == "--options" || arg == "--dpi" || arg == "--format" ||
            arg == "-o" || arg == "--ocr-lines" || arg == "--skip" || arg == "--param") {
            auto v = value();
            if (!v)
                return std::string(arg) + " needs a value";
            // Every value option but --dpi is named below, so the last branch handles --dpi by
            // elimination and stores its parse result inside the condition.
            if (arg == "--engine")
                a.engine = *v;
            else if (arg == "--models")
                a.models = *v;
            else if (arg == "--options")
                a.options = *v;
            else if (arg == "--format")
                a.format = *v;
            else if (arg == "-o")
                a.outPath = *v;
            else if (arg == "--ocr-lines")
                a.ocrLinesPath = *v;
            else if (arg == "--skip" || arg == "--param") {
                try {
                    if (arg == "--skip")
                        a.passes.skip(*v);
                    else
                        a.passes.set(*v);
                } catch (const VozudOzevError& e) {
                    return std::string(arg) + ": " + e.what();
                }
            }
            else if (!(a.dpi = parseDpi(*v)))
                return "--dpi takes X or X,Y with positive numbers";
        } else if (arg == "--list-passes") {
            a.listPasses = true;
        } else if (arg == "--structure-only") {
            a.structureOnly = true;
        } else if (arg == "--trust") {
            // The default is set before the lookahead. "--trust 2" is an error rather than an
            // image, while "--trust shot.png" keeps shot.png as the image. An image named like a
            // number between 0 and 1 placed right after --trust is taken as the threshold.
            a.trust = 0.8;
            // The threshold is optional: the next argument is taken only when it reads as one.
            if (i + 1 < argc) {
                if (auto t = parseNumber(argv[i + 1])) {
                    if (!(*t >= 0 && *t <= 1))
                        return "--trust takes a threshold between 0 and 1";
                    a.trust = *t;
                    ++i;
                }
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // The size test lets a lone "-" fall through to become the image path.
            return "unknown option " + std::string(arg);
        } else if (a.imagePath.empty()) {
            a.imagePath = arg;
        } else {
            return "only one image at a time";
        }
    }
    // The pass switches are checked before the --list-passes early return, so a bad --skip or
    // --param fails even when only listing.
    try {
        ScreenTableRecognizer::check(a.passes);
    } catch (const VozudOzevError& e) {
        return e.what();
    }
    // Listing passes needs no image, engine or format, so those checks come after this return.
    if (a.listPasses)
        return std::nullopt;
    // Cached lines were read once, with whatever the read stage did then: its passes cannot
    // be switched for them, and lines read without one must not become the cache.
    if (!a.ocrLinesPath.empty())
        for (const PassDescription& p : ScreenTableRecognizer::passes())
            if (p.stage == "read" && (a.passes.skipped.count(p.name) > 0 ||
                                      std::any_of(a.passes.parameters.begin(), a.passes.parameters.end(),
                                                  [&](const auto& kv) { return kv.first.starts_with(p.name + "."); })))
                return "pass " + p.name + " reads the page: it cannot be switched over --ocr-lines";
    if (a.imagePath.empty())
        return "no image given";
    if (!Pipeline::roadNamed(a.engine))
        return "unknown engine " + a.engine;
    const auto& formats = ExportFormat::names();
    if (std::find(formats.begin(), formats.end(), a.format) == formats.end())
        return "unknown format " + a.format;
    // Structure-only output comes from the structure predictor alone, so any other engine is
    // refused rather than ignored.
    if (a.structureOnly && a.engine != "structure")
        return "--structure-only needs --engine structure";
    return std::nullopt;
}

void analyseTrust(EngineOutput& output, double threshold)
{
    // The first non-empty variable of LC_ALL, LC_NUMERIC and LANG wins, in that precedence. If
    // none is set, the overrides keep their default locale. Each table is replaced by the first
    // element of the pair that analyze returns.
    LocaleOverrides overrides;
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            overrides.defaultLocale = LocaleIdentifier::fromPosix(v);
            break;
        }
    }
    for (Table& table : output.tables)
        table = TrustAnalyzer::analyze(table, threshold, overrides, {}).first;
}

// The lines of the file when it exists, else the image read as the screen-table
// recogniser reads it and its lines written there.
std::vector<OCRLine> cachedLines(const std::string& path, const TextOCR& ocr, const Image& image,
                                 const PassSwitches& passes)
{
    // An existing file is returned whatever the passes now are, which is why parse refuses
    // read-stage switches alongside --ocr-lines. Malformed JSON throws and reaches main as a
    // recognition failure.
    if (std::ifstream in(path, std::ios::binary); in)
        return nlohmann::json::parse(in).get<std::vector<OCRLine>>();
    std::vector<std::string> notes;
    std::vector<OCRLine> lines = ScreenTableRecognizer::read(ocr, image, notes, passes);
    std::ofstream(path, std::ios::binary) << nlohmann::json(lines).dump();
    return lines;
}

// Whether the environment's numeric locale writes a decimal comma, as the application
// asks its locale.
bool environmentDecimalComma()
{
    // The empty locale name takes LC_NUMERIC from the environment. If it cannot be created, the
    // result is false, meaning a decimal point. With de_DE.UTF-8 the radix is "," and the result
    // is true.
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (!numeric)
        return false;
    const bool comma = std::string_view(nl_langinfo_l(RADIXCHAR, numeric)) == ",";
    // The comparison is made before freeing, since the string nl_langinfo_l returns belongs to the
    // locale object.
    freelocale(numeric);
    return comma;
}

// The text the run writes; throws what recognition throws.
std::string run(const Arguments& a, const Image& image, Dpi dpi)
{
    Pipeline::Options options = Pipeline::standardOptions(ModelLocation(a.models), environmentDecimalComma());
    options.road = *Pipeline::roadNamed(a.engine);
    options.screenPasses = a.passes;
    // apply returns the names it did not know. They are only warned about, so a misspelt switch
    // leaves the run going.
    if (a.options)
        for (const std::string& name : options.assembler.options.apply(splitList(*a.options)))
            std::cerr << "vozudozev-extract: unknown option \"" << name << "\" ignored\n";

    // This path never builds a Pipeline, so --format, --trust and --ocr-lines have no effect here.
    if (a.structureOnly) {
        const StructurePredictor predictor(ModelLocation(a.models), ComputeUnits::cpuAndGPU);
        return JSONIO::encode(predictor.predict(image, dpi, std::string("capture"))) + "\n";
    }

    const std::shared_ptr<const Pipeline> pipeline = Pipeline::make(options);
    // A model problem is only a warning: extraction goes on with the screen table recogniser.
    if (pipeline->modelProblem())
        std::cerr << "vozudozev-extract: models not loaded (" << *pipeline->modelProblem()
                  << "); using the screen table recogniser\n";
    EngineOutput output;
    // The cache is used only by the document and text engines. Other engines read the image and
    // ignore --ocr-lines.
    if (!a.ocrLinesPath.empty() && (a.engine == "document" || a.engine == "text"))
        output = pipeline->extract(cachedLines(a.ocrLinesPath, options.assembler.ocr, image, a.passes), image, dpi, "capture").output;
    else
        output = pipeline->extract(image, dpi, "capture").output;

    if (a.trust)
        analyseTrust(output, *a.trust);
    if (a.format == "json")
        return JSONIO::encode(output) + "\n";
    ExportFormat::Context context;
    // The source records only the file name without its directories, and the time of rendering.
    context.source = {std::filesystem::path(a.imagePath).filename().string(), std::chrono::system_clock::now(),
                      output.engine, output.imageWidth, output.imageHeight};
    // If render gives nothing, the output is empty and the run still succeeds.
    return ExportFormat::render(a.format, output, context).value_or("");
}

// Each stage's passes in order, one a line, with their parameters as NAME=VALUE.
std::string passList(const std::vector<PassDescription>& passes)
{
    // A stage heading is written whenever the stage changes, so a stage gets a single heading only
    // if its passes arrive together.
    std::string out;
    std::string stage;
    for (const PassDescription& p : passes) {
        if (p.stage != stage) {
            stage = p.stage;
            out += stage + " stage:\n";
        }
        out += "  " + p.name;
        for (const PassDescription::Parameter& parameter : p.parameters) {
            std::array<char, 32> buffer{};
            // Only the characters to_chars wrote, up to the returned ptr, are appended; the rest
            // of the zeroed buffer is not.
            const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), parameter.value).ptr;
            out += " " + parameter.name + "=" + std::string(buffer.data(), end);
        }
        out += "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    // The scan stops at "--", so an image named "--help" after it is not taken for help. Help
    // before that point wins over any other argument, even a faulty one.
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        if (std::string_view(argv[i]) == "-h" || std::string_view(argv[i]) == "--help") {
            std::cout << usageText;
            return 0;
        }
    }
    Arguments a;
    if (auto problem = parse(argc, argv, a))
        return usage(*problem);
    if (a.listPasses) {
        std::cout << passList(ScreenTableRecognizer::passes(a.passes));
        return 0;
    }

    Image image;
    try {
        image = ImageLoader::load(a.imagePath);
    } catch (const VozudOzevError& e) {
        std::cerr << e.what() << "\n";
        return exitImageFailed;
    }
    // An explicit --dpi overrides whatever resolution the file records.
    const Dpi dpi = a.dpi ? *a.dpi : ImageResolution::dpi(a.imagePath);

    std::string text;
    try {
        text = run(a, image, dpi);
    } catch (const std::exception& e) {
        std::cerr << "recognition failed: " << e.what() << "\n";
        return exitRecognitionFailed;
    }

    if (a.outPath.empty()) {
        std::cout << text;
        // Flushing before testing the stream makes a failed write to standard output end with exit
        // code 1 instead of 0.
        std::cout.flush();
        return std::cout ? 0 : exitRecognitionFailed;
    }
    std::ofstream out(a.outPath, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing first flushes the buffer, so a write that fails only at flush is still caught by the
    // test below.
    out.close();
    if (!out) {
        std::cerr << "cannot write " << a.outPath << "\n";
        return exitRecognitionFailed;
    }
    return 0;
}
