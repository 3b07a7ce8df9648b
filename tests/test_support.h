// Helpers the tests share: their own folder, scratch folders and child processes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The folder holding the running test executable, with a trailing backslash.
std::string executable_folder();

// A new empty scratch folder under the temporary folder whose name ends in `name`.
std::string make_scratch_folder(const std::string& name);

bool path_exists(const std::string& path);
std::string read_file(const std::string& path);

// Polls until `path` exists or `timeout_ms` passes.
bool wait_for_file(const std::string& path, DWORD timeout_ms);

// Runs once from a thread timer, that is from inside whatever loop runs then.
void later(std::function<void()> work, UINT delay_ms = 20);
