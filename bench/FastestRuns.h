#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// The fastest run of each benchmark row of a report (with --benchmark_repetitions the
// fastest repetition counts), in the order the rows were first reported: its time per
// iteration and the counters named when the table was made.
class CFastestRuns {
public:
    struct Row {
        double seconds = 0.0;
        std::vector<double> counters;  // in the order of the names given
    };

    explicit CFastestRuns(std::vector<std::string> counterNames) : m_counterNames(std::move(counterNames)) {}

    void Add(const std::vector<benchmark::BenchmarkReporter::Run>& runs)
    {
        using Run = benchmark::BenchmarkReporter::Run;
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto found = m_rows.find(name);
            if (found != m_rows.end() && found->second.seconds <= seconds)
                continue;
            if (found == m_rows.end())
                m_order.push_back(name);
            Row& row = m_rows[name];
            row.seconds = seconds;
            row.counters.clear();
            for (const std::string& counter : m_counterNames) {
                const auto value = run.counters.find(counter);
                row.counters.push_back(value != run.counters.end() ? value->second.value : 0.0);
            }
        }
    }

    // The rows' names in the order first reported.
    const std::vector<std::string>& Names() const { return m_order; }
    // The row of that name, or null.
    const Row* Get(const std::string& name) const
    {
        const auto found = m_rows.find(name);
        return found != m_rows.end() ? &found->second : nullptr;
    }
    // The first row (in name order) whose name starts with prefix, or null.
    const Row* FindPrefix(const std::string& prefix) const
    {
        for (const auto& entry : m_rows)
            if (entry.first.compare(0, prefix.size(), prefix) == 0)
                return &entry.second;
        return nullptr;
    }

private:
    std::vector<std::string> m_counterNames;
    std::map<std::string, Row> m_rows;
    std::vector<std::string> m_order;
};
