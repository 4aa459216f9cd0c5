/*
 * Lets a reading be started early on its own thread and then claimed by a later identical request.
 * start runs the inner recogniser on a new jthread, which fulfils a promise. Only then does it
 * record the shared future under the mutex. perform looks for a record with the same image and
 * request: it waits on that record's future if found, and otherwise reads through inner_ on the
 * caller's thread.
 */
#include "VozudOzev/OCR/StartedReadings.hpp"

#include <system_error>

namespace VozudOzev {

StartedReadings::StartedReadings(std::shared_ptr<const TextRecognizer> inner) : inner_(std::move(inner)) {}

StartedReadings::~StartedReadings()
{
    threads_.clear();  // joins
}

void StartedReadings::start(const Image& image, const RecognitionRequest& request)
{
    auto promise = std::make_shared<std::promise<std::vector<TextObservation>>>();
    auto started = std::make_shared<Started>(Started{image, request, promise->get_future().share()});
    try {
        // The lambda holds its own shared pointers to the recogniser, the record and the promise,
        // so the thread keeps them alive whatever happens to this object.
        threads_.emplace_back([inner = inner_, started, promise] {
            try {
                promise->set_value(inner->perform(started->image, started->request));
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
    } catch (const std::system_error&) {
        return;  // no thread to spare: read when asked for
    }
    // The record is added only once its thread exists, so a lookup never finds a future that
    // nothing will fulfil.
    std::lock_guard lock(mutex_);
    started_.push_back(std::move(started));
}

std::vector<TextObservation> StartedReadings::perform(const Image& image, const RecognitionRequest& request) const
{
    std::shared_ptr<Started> found;
    {
        std::lock_guard lock(mutex_);
        // The first match wins: if the same image and request were started twice, both threads
        // run, but only the earlier result is ever waited on.
        for (const auto& s : started_)
            if (s->image == image && s->request == request) {
                found = s;
                break;
            }
    }
    if (!found)
        return inner_->perform(image, request);
    return found->result.get();  // rethrows what the reading threw
}

}  // namespace VozudOzev
