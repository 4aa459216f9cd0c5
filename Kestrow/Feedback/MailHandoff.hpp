#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace Kestrow {

// One mail draft for the user's mail program.
struct MailDraft {
    QString to;
    QString subject;
    QString body;
    QStringList attachments;  // absolute paths

    bool operator==(const MailDraft&) const = default;
};

// What became of a draft handed to the mail program.
enum class MailAnswer {
    taken,    // a mail program took it
    refused,  // nothing could take it
    pending,  // handed over, no answer yet
};

// Hands a draft to the user's mail program. `done` runs on the calling thread, later or at
// once: with `pending` at most once while no answer has come, then once with `taken` or
// `refused`.
class MailHandoff {
public:
    using Done = std::function<void(MailAnswer answer)>;
    virtual ~MailHandoff() = default;
    virtual void compose(const MailDraft& draft, Done done) = 0;
};

// Takes or refuses every draft as told, at once, and keeps what it was given.
class FakeMailHandoff final : public MailHandoff {
public:
    void compose(const MailDraft& draft, Done done) override
    {
        drafts.push_back(draft);
        done(takes ? MailAnswer::taken : MailAnswer::refused);
    }

    bool takes = true;
    std::vector<MailDraft> drafts;
};

}  // namespace Kestrow
