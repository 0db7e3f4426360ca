// Data read whole from a URL (NSData dataWithContentsOfURL:): file URLs inside the application's
// sandbox (URLLoadingIsInsideSandbox) only, since nothing here reaches a network; false (and no
// bytes) for any other URL or a file that cannot be read.
#pragma once
#include <cstdint>
#include <vector>
#include "Platform/Foundation/URL.h"

bool DataWithContentsOfURL(const URL& url, std::vector<uint8_t>& out);
