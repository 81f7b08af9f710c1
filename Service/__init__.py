"""The reference online service: every request that the game's online clients send, over loopback.

`python3 -m Service` (or `scripts/service`) starts it; `Service.server.Service` runs it inside a test.
"""
