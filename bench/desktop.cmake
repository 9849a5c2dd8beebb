# Benchmarks of the desktop forms.
# A line's pricing on a million invoice lines and 50,000 price codes beside a tenth of them.
add_bench(formpricingbench desktopshell companyschema sqlite)
# The bank inquiry, the reconciliation and the deposit on 100,000 rows beside a tenth of them.
add_bench(formbankbench desktopshell companyschema sqlite)
# The beginning balance form listing 20,000 opening invoices and saving 5,000, beside a tenth.
add_bench(formbegbalbench desktopshell companyschema sqlite)
# The vendor payment window listing and paying 5,000 open invoices beside a tenth of them.
add_bench(formvendorpaybench desktopshell companyschema sqlite)
# Auto Apply of a deposit over 5,000 open invoices beside a tenth of them.
add_bench(formprepaybench desktopshell companyschema sqlite)
# The matrix and group input dialogs filling and writing 600 and 500 lines beside a tenth.
add_bench(formlineinputbench desktopshell companyschema sqlite)
