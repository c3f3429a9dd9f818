#pragma once
// The choice before a transfer that sends the files of a schedule with movie items: the operator
// ticks which movie items go out this time (through the host: the transfer file selection dialog
// of upload/ui); the upload sends only the movies of items whose valid byte is set.
#include <QString>

struct TScheduleItem;
class TUploadHost;

// True when some of the first count items is a movie: the choice is asked before the transfer.
bool ScheduleHasMovie(const TScheduleItem* items, int count);

// When some of the first count items is a movie, the host asks for the list named listName.
// False when the operator cancelled it.
bool ChooseMoviesToSend(TUploadHost& host, TScheduleItem* items, int count, const QString& listName);
