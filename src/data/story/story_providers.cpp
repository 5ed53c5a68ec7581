#include "data/story/story_providers.h"

namespace tavirelo {

QCoro::Task<Paged<Story>> StoryListNotifier::fetchPage(qint64 page) {
    // Read, not watched: a new repository does not restart a list that is on screen.
    return ref().read(storyRepositoryProvider)->list(key_.q, key_.author, page, StoryRepository::kListLimit);
}

}  // namespace tavirelo
