# The warning that a chassis runs a custom FPGA image: the user goes on (output 3), for this
# chassis only (output 5).
output 3 = 1
output 5 = 0
