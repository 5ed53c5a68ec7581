# Puts each compiled function's block of register declarations (the lines after "Q_UNUSED(argumentsPtr)")
# in one fixed order. qmlcachegen writes them in the order of a hash keyed by addresses, which differ from run
# to run; the locals are default-constructed and independent, so their order does not change the code.
function flush(   i, j, line) {
  for (i = 2; i <= count; i++) {
    line = block[i]
    for (j = i - 1; j >= 1 && block[j] > line; j--) block[j + 1] = block[j]
    block[j + 1] = line
  }
  for (i = 1; i <= count; i++) print block[i]
  count = 0
}
inBlock && /^[A-Za-z_][^()=;]*[ *&]r[0-9]+_[0-9]+;$/ { block[++count] = $0; next }
{
  if (inBlock) flush()
  inBlock = ($0 == "Q_UNUSED(argumentsPtr)")
  print
}
END { flush() }
