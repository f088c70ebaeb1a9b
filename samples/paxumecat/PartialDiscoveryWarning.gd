# The warning that a chassis' modules were found only in part: the user reads it and goes on.
