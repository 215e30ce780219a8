#pragma once

/// Marks what libcalyxon.so exports. Everything else in the library is hidden.
#define CALYXON_API __attribute__((visibility("default")))
