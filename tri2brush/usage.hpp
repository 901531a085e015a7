// What tri2brush --help prints.
#pragma once

extern const char usage_text[];
