// NSLog: one line to the system log (level 5) and to standard error, as the console shows it.
#pragma once

void NSLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
