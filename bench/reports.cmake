# Benchmarks of the report programs.

# The report builders on databases of the report generator of 10,000, 100,000 and 1,000,000
# documents, each beside the size below it, without statistics and analysed, and the
# matrix bands' fill; the timings the report tests carried by hand.
add_bench(reportcompanybench salescustlib purchvendorlib aphistorylib salesreplib cmhistorylib
  reportcrosstab reportopenorders dailysummarylib payaginglib topsaleslib profitrptlib
  reorderrptlib invrptlib bankrecrptlib custpayrptlib appayrptlib invregisterlib reportlisting
  reportitemhistory reportorderlist soshipstatuslib custstmtlib uidialogs)
target_compile_definitions(reportcompanybench PRIVATE BIGCOMPANY_PATH="$<TARGET_FILE:bigcompany>"
  BENCH_STAGE_DIR="${LEDGER_STAGE_DIR}")
add_dependencies(reportcompanybench bigcompany)

# The staged report programs' end once their Running key is emptied, beside their poll's
# interval.
add_bench(reportprocessbench common testsupport)
target_compile_definitions(reportprocessbench PRIVATE BENCH_STAGE_DIR="${LEDGER_STAGE_DIR}")

# The invoice register's data pass (the list of a year and of a month, the register by date) on
# generated companies of 10,000, 100,000 and 1,000,000 documents (or LEDGER_BIG_COMPANY) beside its
# plain statements through the SQLite C API, the top sales, profit, customer payments and open
# sales orders by item beside theirs, and the sales by customer and by period beside their own
# statements.
add_bench(registerbench invregisterlib salescustlib reportcrosstab topsaleslib profitrptlib
  custpayrptlib reportopenorders companyschema sqlite)
target_compile_definitions(registerbench PRIVATE BIGCOMPANY_PATH="$<TARGET_FILE:bigcompany>"
  BENCH_STAGE_DIR="${LEDGER_STAGE_DIR}")
add_dependencies(registerbench bigcompany)

# The receivables and payables aging as of today and as of a past day on generated companies of
# 10,000, 100,000 and 1,000,000 documents (or LEDGER_BIG_COMPANY), beside one-pass programs over
# the same file through the C API.
add_bench(agingbench agingengine sqlite)
target_compile_definitions(agingbench PRIVATE BIGCOMPANY_PATH="$<TARGET_FILE:bigcompany>"
  BENCH_STAGE_DIR="${LEDGER_STAGE_DIR}")
add_dependencies(agingbench bigcompany)
