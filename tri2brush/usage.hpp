// What tri2brush --help prints.
#pragma once

extern const char tri2brush_usage[];
