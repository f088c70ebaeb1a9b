# The host's program that reverts a chassis to scan mode: it reads its inputs and shows no page.
