#pragma once
// The schedule's rows of the command table: the list buttons of the main window and their menu
// items (new, open, save, save as; add, delete, modify, duplicate, up, down), each run on the
// workspace given.
class TCommandTable;
class TScheduleWorkspace;

void InstallScheduleCommands(TCommandTable& table, TScheduleWorkspace& workspace);
