# The progress dialog's closing: nothing to answer.
