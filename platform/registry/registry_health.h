// What the registry knows of its database, for the device's tools: where it
// lies and, after a call failed on it, what was wrong.
#pragma once

#include <string>

// The host path of registry.db of the current device.
std::string RegistryDatabasePath();
// A one-line description of the last failure of the database ("file is not
// a database"), or "" when the last call succeeded.
std::string RegistryFailureText();
// A tool that reports the registry's failures itself turns off the line the
// platform writes on standard error when the registry cannot be opened.
void QuietRegistryNotes();
