# Benchmarks of the document print programs.
