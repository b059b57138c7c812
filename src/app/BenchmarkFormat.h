#pragma once

// How --benchmark prints what it measured: a table to read, or CSV or JSON for programs.
enum class BenchmarkFormat { kText, kCsv, kJson };
