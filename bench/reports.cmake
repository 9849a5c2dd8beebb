# Benchmarks of the report programs.
