# Benchmarks of the posting library, base, ui and common.

# Re-costing the items of an edited receipt: 20 items of 5,000 sales each, and again with
# nothing to write.
add_bench(corerecostbench ${server_bench_libs})

# The first sign-on check of an unknown user id beside a known user's, in fresh programs.
add_bench(coresignonbench ${server_bench_libs})

# How soon a report program's hand-off poll sees the desktop let go, beside a bare Qt poll.
add_bench(corehandoffbench common)
