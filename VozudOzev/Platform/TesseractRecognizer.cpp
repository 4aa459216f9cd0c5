#include "VozudOzev/Platform/TesseractRecognizer.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/BarGlyphs.hpp"
#include "VozudOzev/Platform/BracketSign.hpp"
#include "VozudOzev/Platform/CrossedD.hpp"
#include "VozudOzev/Platform/DecimalMarks.hpp"
#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/GreyThreshold.hpp"
#include "VozudOzev/Platform/LetterCase.hpp"
#include "VozudOzev/Platform/PageBands.hpp"
#include "VozudOzev/Platform/PageReadings.hpp"
#include "VozudOzev/Platform/PreparedPage.hpp"
#include "VozudOzev/Platform/Processors.hpp"
#include "VozudOzev/Platform/TesseractPool.hpp"
#include "VozudOzev/Platform/TextRecognitionError.hpp"
#include "VozudOzev/Platform/VietnameseMarks.hpp"
#include "VozudOzev/Platform/MonospaceCells.hpp"
#include "VozudOzev/Platform/PeriodSign.hpp"
#include "VozudOzev/Platform/WordGaps.hpp"
#include "VozudOzev/Platform/StrayMarks.hpp"
#include "VozudOzev/Platform/TildeSign.hpp"
#include "VozudOzev/Platform/YenSign.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace VozudOzev {

std::shared_ptr<const TextRecognizer> TextRecognizer::standard()
{
    // Never destroyed: its Tesseract instances share dictionaries through a cache of
    // Tesseract's own that is made after it and so destroyed before it at exit; freeing
    // them after that freed the dictionaries twice.
    static const auto* shared = new std::shared_ptr<const TextRecognizer>(std::make_shared<TesseractRecognizer>());
    return *shared;
}

namespace {

BBox boxOf(int l, int t, int r, int b)
{
    return {double(l), double(t), double(r - l), double(b - t)};
}

// The characters of the word the iterator is on, with their boxes.
std::vector<DongSign::Symbol> symbolsOf(const tesseract::ResultIterator& word)
{
    std::vector<DongSign::Symbol> out;
    tesseract::LTRResultIterator it(word);
    do {
        std::unique_ptr<char[]> text(it.GetUTF8Text(tesseract::RIL_SYMBOL));
        int l, t, r, b;
        if (!text || !it.BoundingBox(tesseract::RIL_SYMBOL, &l, &t, &r, &b))
            return {};
        out.push_back({text.get(), boxOf(l, t, r, b)});
        if (it.IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL))
            break;
    } while (it.Next(tesseract::RIL_SYMBOL));
    return out;
}

// The word the iterator is on; nothing when it has no text or no box.
std::optional<PageWord> wordAt(const tesseract::ResultIterator& it)
{
    std::unique_ptr<char[]> text(it.GetUTF8Text(tesseract::RIL_WORD));
    if (!text)
        return std::nullopt;
    std::string word = Unicode::nfc(Unicode::sanitized(Unicode::trimmed(text.get())));
    if (word.empty())
        return std::nullopt;
    int l, t, r, b;
    if (!it.BoundingBox(tesseract::RIL_WORD, &l, &t, &r, &b))
        return std::nullopt;
    double conf = it.Confidence(tesseract::RIL_WORD) / 100.0;
    if (!std::isfinite(conf))
        conf = 0;
    const char* language = it.WordRecognitionLanguage();
    return PageWord{std::move(word), boxOf(l, t, r, b), std::clamp(conf, 0.0, 1.0), language ? language : ""};
}

// The word as the page draws it: split where the blank between two of its characters is a
// space the recogniser left out. Unsplit when the characters do not spell the word.
std::vector<std::pair<PageWord, std::vector<DongSign::Symbol>>> drawnWords(PageWord word,
                                                                           const std::vector<DongSign::Symbol>& symbols)
{
    const std::vector<std::vector<DongSign::Symbol>> groups = WordGaps::split(symbols, WordGaps::spaceGap(symbols));
    std::vector<std::pair<PageWord, std::vector<DongSign::Symbol>>> out;
    if (groups.size() > 1) {
        std::string spelled;
        for (const auto& group : groups) {
            PageWord piece{"", group.front().box, word.confidence, word.language};
            for (const DongSign::Symbol& s : group) {
                piece.text += s.text;
                piece.box = piece.box.unite(s.box);
            }
            spelled += piece.text;
            piece.text = Unicode::nfc(Unicode::sanitized(Unicode::trimmed(piece.text)));
            if (piece.text.empty())
                break;
            out.emplace_back(std::move(piece), group);
        }
        if (out.size() == groups.size() && Unicode::nfc(Unicode::sanitized(Unicode::trimmed(spelled))) == word.text)
            return out;
        out.clear();
    }
    out.emplace_back(std::move(word), symbols);
    return out;
}

// Whether the page has ink within a few pixels of its edge.
bool inkAtTheEdge(const PreparedPage& page)
{
    constexpr int band = 4;
    const int W = page.width;
    const int H = page.height;
    if (W <= 2 * band || H <= 2 * band)
        return false;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool edge = y < band || y >= H - band || x < band || x >= W - band;
            if (edge && std::abs(page.grey[static_cast<size_t>(y) * W + x] - page.background) > 64)
                return true;
            if (!edge && x == band)
                x = W - band - 1;  // the inside is not looked at
        }
    return false;
}

// Vietnamese read beside other languages: such a page may need a Vietnamese-only reading.
bool vietnameseBesideOthers(const std::string& languages)
{
    return languages.find("vie") != std::string::npos && languages != "vie";
}

// The words of a recognition as the recogniser gives them, in prepared-page pixels, before
// the glyph checks: those need the whole page's font.
struct RawReading {
    std::vector<double> lineHeights;  // per line, 0 when unknown
    std::vector<std::tuple<size_t, PageWord, std::vector<DongSign::Symbol>>> words;  // line, word, characters
};

// The margins of background a band is read with: left and right, above, below.
struct BandMargins {
    int side = 0;
    int above = 0;
    int below = 0;
};

BandMargins marginsOf(const PreparedPage& page, const PageBands::Band& band, const TesseractRecognizer::Tuning& tuning)
{
    // Marks stacked over the first line of a tight capture touch the image's edge, where the
    // recogniser drops them ("Diễn" read as "Diên"): such a page gets a margin of background
    // all round, and the boxes come back without it. Pages with room round their text are
    // read as they are; a band's edge cut between two rows always gets the margin.
    const int margin = inkAtTheEdge(page) ? tuning.edgeMargin : 0;
    return {margin, band.top > 0 ? tuning.edgeMargin : margin, band.bottom < page.height ? tuning.edgeMargin : margin};
}

// One recognition of a band of the prepared page, its boxes in the page's pixels; the
// filler's rows added under it.
RawReading readBand(TesseractPool& pool, const TesseractRecognizer::Tuning& tuning, const std::string& languages,
                    bool correction, const PreparedPage& page, const PageBands::Band& band, GreyThreshold::Filler filler,
                    const std::string& characters)
{
    const TesseractPool::Lease lease = pool.borrow({tuning.dataPath, languages, correction});
    tesseract::TessBaseAPI& api = *lease;
    // Set on every call: pooled instances keep what the last borrower set.
    api.SetVariable("tessedit_char_whitelist", characters.c_str());
    api.SetPageSegMode(static_cast<tesseract::PageSegMode>(tuning.pageSegMode));
    const auto [margin, above, below] = marginsOf(page, band, tuning);
    const int rows = band.bottom - band.top;
    const int paddedWidth = page.width + 2 * margin;
    const int paddedHeight = rows + above + below + filler.rows;
    std::vector<std::uint8_t> padded(static_cast<size_t>(paddedWidth) * paddedHeight,
                                     static_cast<std::uint8_t>(page.background));
    std::fill(padded.end() - static_cast<std::ptrdiff_t>(paddedWidth) * filler.rows, padded.end(),
              static_cast<std::uint8_t>(filler.level));
    for (int y = 0; y < rows; ++y)
        std::copy_n(page.grey.begin() + static_cast<std::ptrdiff_t>(band.top + y) * page.width, page.width,
                    padded.begin() + static_cast<std::ptrdiff_t>(y + above) * paddedWidth + margin);
    api.SetImage(padded.data(), paddedWidth, paddedHeight, 1, paddedWidth);
    api.SetSourceResolution(300);
    if (api.Recognize(nullptr) != 0)
        throw TextRecognitionError("text recognition failed");

    RawReading reading;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return reading;
    const double dy = band.top - above;
    it->Begin();
    do {
        if (it->Empty(tesseract::RIL_WORD))
            continue;
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || reading.lineHeights.empty()) {
            int l, t, r, b;
            reading.lineHeights.push_back(it->BoundingBox(tesseract::RIL_TEXTLINE, &l, &t, &r, &b) ? b - t : 0);
        }
        std::optional<PageWord> word = wordAt(*it);
        if (!word)
            continue;
        std::vector<DongSign::Symbol> symbols = symbolsOf(*it);
        word->box.x -= margin;
        word->box.y += dy;
        for (DongSign::Symbol& symbol : symbols) {
            symbol.box.x -= margin;
            symbol.box.y += dy;
        }
        reading.words.emplace_back(reading.lineHeights.size() - 1, std::move(*word), std::move(symbols));
    } while (it->Next(tesseract::RIL_WORD));
    return reading;
}

// The bands' readings one after another, as one reading of the page: lines in band order,
// numbered on. Each band is read on a recogniser of its own, side by side with the others on
// up to one thread a processor (the calling thread is one). A band's reading depends on its
// rows alone, so the page reads the same whatever the number of threads.
RawReading readBands(TesseractPool& pool, const TesseractRecognizer::Tuning& tuning, const std::string& languages,
                     bool correction, const PreparedPage& page, const std::vector<PageBands::Band>& bands,
                     const std::string& characters)
{
    // Each band parted into ink and background where the whole page is (GreyThreshold).
    std::vector<GreyThreshold::Filler> filler(bands.size());
    if (bands.size() > 1) {
        auto extra = [&](const PageBands::Band& band) {
            const auto [side, above, below] = marginsOf(page, band, tuning);
            const int rows = band.bottom - band.top;
            return std::int64_t(page.width + 2 * side) * (rows + above + below) - std::int64_t(page.width) * rows;
        };
        const GreyThreshold whole = GreyThreshold::of(
            GreyThreshold::histogram(page.grey, page.width, 0, page.height, extra({0, page.height}), page.background));
        for (size_t i = 0; i < bands.size(); ++i) {
            const PageBands::Band& band = bands[i];
            filler[i] = GreyThreshold::fillerToMatch(
                GreyThreshold::histogram(page.grey, page.width, band.top, band.bottom, extra(band), page.background),
                whole, page.background, page.width + 2 * marginsOf(page, band, tuning).side,
                static_cast<int>(tuning.bands.maxBlankShare * (band.bottom - band.top)));
        }
    }
    std::vector<RawReading> read(bands.size());
    std::vector<std::exception_ptr> errors(bands.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < bands.size(); i = next++) {
            try {
                read[i] = readBand(pool, tuning, languages, correction, page, bands[i], filler[i], characters);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        const size_t wanted = std::min(bands.size(), static_cast<size_t>(Processors::available())) - 1;
        for (size_t i = 0; i < wanted; ++i) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // no thread to spare: fewer read them
            }
        }
        work();
    }
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    RawReading out;
    for (RawReading& band : read) {
        const size_t lines = out.lineHeights.size();
        out.lineHeights.insert(out.lineHeights.end(), band.lineHeights.begin(), band.lineHeights.end());
        for (auto& [line, word, chars] : band.words)
            out.words.emplace_back(lines + line, std::move(word), std::move(chars));
    }
    return out;
}

// The characters of a line's words measured by their ink: the recogniser's boxes may take in
// the line's height. Nothing when no word of the line has its case checked by the line's
// heights (measuring every glyph of every line costs the reading).
std::vector<std::vector<DongSign::Symbol>> inkedWords(const std::vector<MonospaceCells::Word>& words,
                                                      const PreparedPage& page)
{
    std::vector<std::vector<DongSign::Symbol>> inked;
    if (std::none_of(words.begin(), words.end(),
                     [](const MonospaceCells::Word& w) { return LetterCase::checkedByLine(w.symbols); }))
        return inked;
    for (const auto& [word, symbols] : words)
        inked.push_back(LetterCase::inked(symbols, page.grey, page.width, page.height));
    return inked;
}

LetterCase::LineHeights lineHeightsOf(const std::vector<std::vector<DongSign::Symbol>>& words)
{
    std::vector<const std::vector<DongSign::Symbol>*> all;
    for (const auto& symbols : words)
        all.push_back(&symbols);
    return LetterCase::lineHeights(all);
}

// One recognition of the prepared page.
struct PageReading {
    PageLines lines;
    std::vector<double> lineHeights;  // per line, 0 when unknown
    bool proportional = false;        // words parted where the glyph gaps show a space
};

PageReading readPage(TesseractPool& pool, const TesseractRecognizer::Tuning& tuning, const std::string& languages,
                     bool correction, const PreparedPage& page, const std::vector<PageBands::Band>& bands,
                     const std::string& characters = {}, std::optional<bool> proportional = std::nullopt)
{
    RawReading raw = readBands(pool, tuning, languages, correction, page, bands, characters);
    PageReading reading;
    reading.lineHeights = std::move(raw.lineHeights);
    reading.lines.resize(reading.lineHeights.size());
    // The words with their characters and lines, placed once the whole page shows its font.
    auto& read = raw.words;
    // A page with words painted out no longer shows its font: it keeps the whole page's.
    std::vector<std::vector<DongSign::Symbol>> symbols;
    for (const auto& [line, word, chars] : read)
        symbols.push_back(chars);
    reading.proportional = proportional ? *proportional : WordGaps::proportional(symbols);
    // A monospace page's spaces are settled later by its pitch; where proportional text
    // stands beside monospace runs, the runs' spaces are settled here by their cells.
    const bool mixed = reading.proportional || WordGaps::unevenShare(symbols) >= tuning.cells.mixedShare;
    const bool vietnamese = languages.find("vie") != std::string::npos;
    // A page that shows next to no Vietnamese: marks the ink does not show are strays.
    std::vector<StrayMarks::Line> lineHeights;
    const StrayMarks::Tuning strays;
    if (vietnameseBesideOthers(languages)) {
        std::vector<std::string> texts;
        for (const auto& [line, word, chars] : read)
            texts.push_back(word.text);
        if (StrayMarks::fewMarked(texts, strays)) {
            std::vector<std::vector<std::vector<DongSign::Symbol>>> byLine(reading.lines.size());
            for (const auto& [line, word, chars] : read)
                byLine[line].push_back(chars);
            for (const auto& words : byLine)
                lineHeights.push_back(StrayMarks::lineOf(words));
        }
    }
    // Each line's words as the page draws them; on a proportional page a run of monospace
    // words (a code column) parted by its cells.
    std::vector<std::vector<MonospaceCells::Word>> byLine(reading.lines.size());
    for (auto& [line, word, chars] : read) {
        auto pieces = reading.proportional ? drawnWords(std::move(word), chars)
                            : std::vector<std::pair<PageWord, std::vector<DongSign::Symbol>>>{{std::move(word), chars}};
        for (auto& [piece, pieceSymbols] : pieces)
            byLine[line].push_back({std::move(piece), std::move(pieceSymbols)});
    }
    std::vector<std::vector<DongSign::Symbol>> pieces;
    for (const auto& words : byLine)
        for (const auto& [piece, pieceSymbols] : words)
            pieces.push_back(pieceSymbols);
    const LetterCase::PageHeights letterHeights = LetterCase::pageHeights(pieces);
    const BarGlyphs::PageOnes ones = BarGlyphs::onesOf(pieces, page.grey, page.width, page.height, page.background);
    for (size_t line = 0; line < byLine.size(); ++line) {
        int parted = 0;
        if (mixed)
            byLine[line] = MonospaceCells::reparted(std::move(byLine[line]), tuning.cells, parted);
        const std::vector<std::vector<DongSign::Symbol>> inked = inkedWords(byLine[line], page);
        const LetterCase::LineHeights caseHeights = lineHeightsOf(inked);
        size_t word = 0;
        for (auto& [piece, pieceSymbols] : byLine[line]) {
            const std::string asRead = piece.text;
            YenSign::restore(piece, pieceSymbols, page.grey, page.width, page.height, page.background);
            LetterCase::restore(piece, pieceSymbols);
            LetterCase::restoreLone(piece, pieceSymbols, letterHeights);
            if (!inked.empty())
                LetterCase::restoreByLine(piece, inked[word], caseHeights);
            // Brackets first: read as l or I, the one-stroke check would take them for those.
            BracketSign::restore(piece, pieceSymbols, page.grey, page.width, page.height, page.background);
            BarGlyphs::restore(piece, pieceSymbols, page.grey, page.width, page.height, page.background, ones);
            DecimalMarks::restore(piece, pieceSymbols, page.grey, page.width, page.height, page.background);
            TildeSign::restore(piece, pieceSymbols, page.grey, page.width, page.height, page.background);
            PeriodSign::restore(piece, pieceSymbols, page.grey, page.width, page.height, page.background);
            if (!lineHeights.empty())
                StrayMarks::drop(piece, pieceSymbols, lineHeights[line], strays);
            if (vietnamese)
                CrossedD::restore(piece, pieceSymbols, page.grey, page.width, page.height, page.background);
            piece.rewritten = piece.rewritten || piece.text != asRead;
            ++word;
            if (DongSign::endsWithDongLetter(piece.text))
                DongSign::place(pieceSymbols, std::move(piece), reading.lines[line]);
            else
                reading.lines[line].push_back(std::move(piece));
        }
    }
    return reading;
}

// Read with other data beside it, Vietnamese often loses its diacritics. On a page that
// shows Vietnamese, a second reading with the Vietnamese data alone may put the marks back
// on words whose letters it reads the same; nothing else is taken from it.
void restoreVietnameseMarksOf(PageReading& reading, TesseractPool& pool, const TesseractRecognizer::Tuning& tuning,
                              bool correction, const PreparedPage& page, const std::vector<PageBands::Band>& bands)
{
    auto evidence = [&] { return VietnameseMarks::evidence(reading.lines, page.height, tuning.edgeSliverShare); };
    // The second reading skips what it cannot change: numbers, codes and symbols, which on a
    // table of figures are much of its work, and the words the Vietnamese data read already.
    auto readMarked = [&]() -> std::optional<PageReading> {
        PreparedPage words = page;
        if (!VietnameseMarks::blankSettled(words.grey, words.width, words.height,
                                           static_cast<std::uint8_t>(words.background), reading.lines))
            return std::nullopt;
        // Blanking words leaves the blank rows blank: the page's bands hold.
        return readPage(pool, tuning, "vie", correction, words, bands, {}, reading.proportional);
    };
    std::optional<PageReading> marked;
    if (VietnameseMarks::mixed(evidence())) {
        marked = readMarked();
        if (marked && (VietnameseMarks::vietnameseUnderGerman(reading.lines, marked->lines) >= 2 ||
                       VietnameseMarks::umlautsOnVietnameseSyllables(reading.lines))) {
            VietnameseMarks::restore(reading.lines, marked->lines, false);
            return;
        }
    }
    VietnameseMarks::germanLettersBack(reading.lines);
    const VietnameseMarks::Signs signs = VietnameseMarks::signsOf(evidence());
    if (signs == VietnameseMarks::Signs::none)
        return;
    if (!marked)
        marked = readMarked();
    if (marked)
        VietnameseMarks::restore(reading.lines, marked->lines, signs != VietnameseMarks::Signs::sure);
}

// The words whose marks the second reading changed, marked rewritten: their cells are flagged.
void restoreVietnameseMarks(PageReading& reading, TesseractPool& pool, const TesseractRecognizer::Tuning& tuning,
                            const std::string& languages, bool correction, const PreparedPage& page,
                            const std::vector<PageBands::Band>& bands)
{
    if (!vietnameseBesideOthers(languages))
        return;
    const PageLines before = reading.lines;
    restoreVietnameseMarksOf(reading, pool, tuning, correction, page, bands);
    if (before.size() != reading.lines.size())
        return;
    for (size_t l = 0; l < before.size(); ++l)
        if (before[l].size() == reading.lines[l].size())
            for (size_t w = 0; w < before[l].size(); ++w)
                if (before[l][w].text != reading.lines[l][w].text)
                    reading.lines[l][w].rewritten = true;
}

// Prepared-page boxes back to the given image, normalised with the origin at the bottom left.
struct Normaliser {
    double sx, sy, W, H;
    NormalizedRect operator()(const BBox& b) const
    {
        const double x = b.x / sx, y = b.y / sy, w = b.w / sx, h = b.h / sy;
        return NormalizedRect{x / W, 1.0 - (y + h) / H, w / W, h / H};
    }
};

// One observation of consecutive words of a line.
TextObservation phrase(const std::vector<PageWord>& words, size_t begin, size_t end, const Normaliser& normalised)
{
    std::string text;
    std::vector<std::pair<size_t, size_t>> ranges;
    std::vector<BBox> boxes;
    std::vector<std::pair<size_t, size_t>> rewritten;
    std::vector<std::pair<size_t, size_t>> cells;
    BBox box = words[begin].box;
    double conf = 1;
    for (size_t k = begin; k < end; ++k) {
        if (!text.empty())
            text += ' ';
        ranges.emplace_back(text.size(), text.size() + words[k].text.size());
        text += words[k].text;
        if (words[k].rewritten)
            rewritten.push_back(ranges.back());
        if (words[k].cells)
            cells.push_back(ranges.back());
        boxes.push_back(words[k].box);
        box = box.unite(words[k].box);
        conf = std::min(conf, words[k].confidence);
    }
    TextObservation o;
    o.box = normalised(box);
    o.topCandidate = std::move(text);
    o.confidence = conf;
    o.rewritten = std::move(rewritten);
    o.cells = std::move(cells);
    o.boxForRange = [ranges, boxes, normalised](size_t from, size_t to) -> std::optional<NormalizedRect> {
        std::optional<BBox> u;
        for (size_t r = 0; r < ranges.size(); ++r)
            if (ranges[r].first < to && from < ranges[r].second)
                u = u ? u->unite(boxes[r]) : boxes[r];
        if (!u)
            return std::nullopt;
        return normalised(*u);
    };
    return o;
}

// Each line's words taller than the minimum, split at gaps wider than the split factor times
// the line height, so one bad word does not lower a whole row's confidence.
std::vector<TextObservation> observations(PageReading& reading, const PreparedPage& page, const Image& image,
                                          double minHeight, double splitGapFactor)
{
    const Normaliser normalised{page.scaleX, page.scaleY, double(image.width), double(image.height)};
    std::vector<TextObservation> out;
    for (size_t li = 0; li < reading.lines.size(); ++li) {
        std::vector<PageWord> words;
        for (auto& w : reading.lines[li])
            if (w.box.h >= minHeight)
                words.push_back(std::move(w));
        if (words.empty())
            continue;
        const double lineH = reading.lineHeights[li] > 0 ? reading.lineHeights[li] : words.front().box.h;
        const double splitGap = splitGapFactor * lineH;
        size_t start = 0;
        for (size_t i = 1; i <= words.size(); ++i) {
            if (i < words.size() && words[i].box.x - words[i - 1].box.maxX() <= splitGap)
                continue;
            out.push_back(phrase(words, start, i, normalised));
            start = i;
        }
    }
    return out;
}

}  // namespace

TesseractRecognizer::TesseractRecognizer() : TesseractRecognizer(Tuning{}) {}

TesseractRecognizer::TesseractRecognizer(Tuning tuning)
    : tuning_(std::move(tuning)),
      pool_(std::make_shared<TesseractPool>()),
      readings_(std::make_shared<PageReadings>(tuning_.keptReadingPixels))
{
}

double TesseractRecognizer::preparationScale(const Image& image, const Tuning& tuning)
{
    return PreparedPage::scale(image, tuning);
}

std::string TesseractRecognizer::languageString(const std::vector<std::string>& languages)
{
    // English data alone has no umlauts, ß or other accented Latin letters, which a
    // Latin-script recogniser reads under "en"; German data adds them (measured on the
    // corpus: 78.8% to 81.9% of cells exact, German tables 78% to 85%).
    static const std::map<std::string, std::vector<std::string>> codes{
        {"en", {"deu", "eng"}}, {"vi", {"vie"}}, {"de", {"deu"}},
        {"fr", {"fra"}},        {"es", {"spa"}}, {"it", {"ita"}}};
    std::vector<std::string> data;
    for (const std::string& tag : languages) {
        const std::string primary = Unicode::lowercased(tag.substr(0, tag.find_first_of("-_")));
        auto it = codes.find(primary);
        if (it == codes.end())
            continue;
        for (const std::string& code : it->second)
            if (std::find(data.begin(), data.end(), code) == data.end())
                data.push_back(code);
    }
    if (data.empty())
        return "eng";
    std::string out;
    for (const std::string& code : data)
        out += (out.empty() ? "" : "+") + code;
    return out;
}

std::vector<TextObservation> TesseractRecognizer::perform(const Image& image, const RecognitionRequest& request) const
{
    if (image.empty())
        return {};
    const std::string languages = languageString(request.languages);
    // The Vietnamese-only data for a second reading loads when a page needs that reading:
    // most never do, and without the universal ambigs (UniversalAmbigs) it loads in a few
    // milliseconds, less than a thread to load it ahead costs.
    TesseractRecognizer::Tuning tuning = tuning_;
    if (request.maxUpscale)
        tuning.maxUpscale = std::max(1.0, std::min(tuning.maxUpscale, *request.maxUpscale));
    const PreparedPage page = PreparedPage::prepare(image, tuning);
    PageReadings::Key key{page.grey, page.width,  page.height,  page.background, page.scaleX,
                          page.scaleY, image.width, image.height, request};
    return readings_->reading(std::move(key), [&] {
        const std::vector<PageBands::Band> bands = PageBands::of(page, tuning_.bands);
        PageReading reading =
            readPage(*pool_, tuning_, languages, request.languageCorrection, page, bands, request.characters);
        restoreVietnameseMarks(reading, *pool_, tuning_, languages, request.languageCorrection, page, bands);
        const double minHeight =
            request.minimumTextHeight && *request.minimumTextHeight > 0 ? *request.minimumTextHeight * page.height : 0;
        return observations(reading, page, image, minHeight, tuning_.splitGapFactor);
    });
}

}  // namespace VozudOzev
