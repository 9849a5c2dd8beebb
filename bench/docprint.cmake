# Benchmarks of the document print programs.
# The description grouping of the grouped layouts over 100,000 lines beside a tenth of them.
add_bench(printgroupbench docprintkit)
# The invoice print program's text printer job of 10,000 invoices and text export of 1,000,
# each beside a tenth of them.
add_bench(printtextbench soinvprintlib testsupport)
# The sales order styles over 1,000 orders, the grouped picking sheets of 100 orders and a matrix
# invoice of 2,000 lines, each beside a tenth of it.
add_bench(printorderbench sopicklayouts soinvlayouts commonreport testsupport)
# The purchase order print run and preview of 1,000 orders beside a tenth of them; the grouped
# and agreement purchase order previews and the grouped receipt previews beside the standard one.
add_bench(printpurchasebench poprintlib poinvprintlib testsupport)
# The receivables invoice print run of 1,000 documents beside a tenth of them.
add_bench(printarbench arinvprintlib testsupport)
# The staged print programs' start, window start-up and hand-off poll on a company of 100,000
# invoices and orders beside a tenth of it, and their end beside their own poll interval.
add_bench(printprocessbench soinvprintlib sopickprintlib poprintlib poinvprintlib testsupport)
target_compile_definitions(printprocessbench PRIVATE BENCH_STAGE_DIR="${LEDGER_STAGE_DIR}")
add_dependencies(printprocessbench soinvprint sopickprint poprint poinvprint checkprint)
# The sales invoice print run, the grouped picking sheets and the invoice text export of 1,000
# documents with the company file on disk beside the same run in a memory-backed folder: the
# printed marks' commits are what the disk adds.
add_bench(printdiskbench soinvprintlib sopicklayouts companyschema)
