// What brush2tri --help prints.
#pragma once

extern const char usage_text[];
