# Benchmarks of the posting library, base, ui and common.
