/*
 * Puts the movie choice to the host only when a scan of the items finds a movie.
 */
#include "upload/MovieChoice.h"

#include "schedule/ScheduleItem.h"
#include "upload/UploadHost.h"

bool ScheduleHasMovie(const TScheduleItem* items, int count) {
  for (int i = 0; i < count; ++i)
    if (items[i].Kind == kindMovie) return true;
  return false;
}

bool ChooseMoviesToSend(TUploadHost& host, TScheduleItem* items, int count, const QString& listName) {
  // With no movie, or a count of 0, true lets the upload go on unasked.
  if (!ScheduleHasMovie(items, count)) return true;
  return host.ChooseMovies(items, count, listName);
}
