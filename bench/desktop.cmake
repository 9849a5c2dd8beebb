# Benchmarks of the desktop forms.
