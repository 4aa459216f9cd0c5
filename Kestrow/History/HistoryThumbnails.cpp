/*
 * Loads capture thumbnails off the GUI thread and caches them by item id. get returns a cached
 * image, or a null image on a miss. On a miss it marks the id pending and chains a read of
 * <directory>/<id>.png after the store's queued writes. When the read finishes, the continuation
 * runs in this object's thread: it stores the image, clears the pending mark and emits ready(id).
 * pending_ stops a second get for the same id from starting another read, forget drops a cached
 * image so the next get reloads it, and waitForLoads blocks until no read is pending.
 */
#include "Kestrow/History/HistoryThumbnails.hpp"

#include "Kestrow/History/HistoryStore.hpp"

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace Kestrow {

HistoryThumbnails::HistoryThumbnails(const HistoryStore& store, QSize pixelSize, QObject* parent)
    : QObject(parent), store_(store), pixelSize_(pixelSize)
{
}

QImage HistoryThumbnails::get(const HistoryItem& item)
{
    const QString id = QString::fromStdString(item.id);
    // An item without an image drops any cached picture for its id and gets a null image.
    if (!item.hasImage) {
        cache_.remove(id);
        return {};
    }
    if (auto it = cache_.constFind(id); it != cache_.constEnd())
        return *it;
    if (!pending_.contains(id)) {
        pending_.insert(id);
        const QString file = store_.directory() + QLatin1Char('/') + id + QStringLiteral(".png");
        // A capture just added may still be writing its picture: the read comes after it.
        store_.afterQueuedWrites()
            .then(QtFuture::Launch::Async, [file, size = pixelSize_] { return HistoryStore::readThumbnail(file, size); })
            .then(this, [this, id](QImage image) {
                pending_.remove(id);
                cache_.insert(id, image);
                emit ready(id);
            });
    }
    // A miss also returns a null image; ready(id) later tells the caller that a new get will hit
    // the cache.
    return {};
}

void HistoryThumbnails::forget(const QString& id) { cache_.remove(id); }

void HistoryThumbnails::waitForLoads()
{
    // The continuation that empties pending_ is delivered through the event loop, so waiting on
    // the pool alone would never end the loop; each round waits up to 50 ms and then processes
    // events.
    while (!pending_.isEmpty()) {
        QThreadPool::globalInstance()->waitForDone(50);
        QCoreApplication::processEvents();
    }
}

}  // namespace Kestrow
