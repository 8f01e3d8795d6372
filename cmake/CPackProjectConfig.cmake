# Read by cpack for each generator. CPack's archive writers take
# SOURCE_DATE_EPOCH from cpack's own environment, where a value set when
# configuring never arrives.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_POWER_SOURCE_DATE_EPOCH}")
