// The process's API database and the help built on it, from the main window's
// creation to its destruction.
#pragma once

#include <string>

#include "api/api_database.h"

// The database while the main window exists; none before and after.
ApiDatabase* Api();

// The first step of the main window's creation: a new empty database filled
// from "APIData.dat" and "APIUser.txt" in the folder (the program's own), and
// its keyword list handed to the editor styling as keyword set 4, so every
// editor made afterwards colours the interface's function names.
void LoadApiAssistance(const std::wstring& folder);

// Starts reading the database of the folder on a worker thread, so that the
// reading overlaps the rest of start-up. LoadApiAssistance for the same folder
// takes what it read, waiting for it if need be; nothing else touches the
// records before then.
void PrefetchApiAssistance(const std::wstring& folder);

// The first step of the main window's destruction: the completion lists and
// the Insert Function dialog, whose entries point at its records, are closed;
// then the database is released and freed.
void ReleaseApiAssistance();
