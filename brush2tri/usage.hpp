// What brush2tri --help prints.
#pragma once

extern const char brush2tri_usage[];
