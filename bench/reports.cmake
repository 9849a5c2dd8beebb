# Benchmarks of the report programs.

# The report builders on a database of the report generator beside a tenth of it, and the
# matrix bands' fill; the timings the report tests carried by hand.
add_bench(reportcompanybench salescustlib purchvendorlib aphistorylib salesreplib cmhistorylib
  reportcrosstab reportopenorders dailysummarylib payaginglib topsaleslib profitrptlib
  reorderrptlib invrptlib uidialogs)
target_compile_definitions(reportcompanybench PRIVATE BIGCOMPANY_PATH="$<TARGET_FILE:bigcompany>"
  BENCH_STAGE_DIR="${LEDGER_STAGE_DIR}")
add_dependencies(reportcompanybench bigcompany)
