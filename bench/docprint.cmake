# Benchmarks of the document print programs.
# The description grouping of the grouped layouts over 100,000 lines beside a tenth of them.
add_bench(printgroupbench docprintkit)
# The invoice print program's text printer job of 10,000 invoices and text export of 1,000,
# each beside a tenth of them.
add_bench(printtextbench soinvprintlib testsupport)
