"""The ActionScript 3 instruction set, as far as the Haxe compiler and the link step use it."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Opcode:
    """`operands` has a letter each: u30, byte, multiname, argument count, branch offset, switch table."""

    code: int
    name: str
    operands: str
    pops: int
    pushes: int
    supported: bool


def _rows(text: str, supported: bool) -> list[Opcode]:
    """Each line: operands (- for none), values popped besides arguments, values pushed, then name=code pairs."""
    rows = []
    for line in text.strip().splitlines():
        operands, pops, pushes, *entries = line.split()
        for name, code in (entry.split("=") for entry in entries):
            rows.append(Opcode(int(code, 16), name, operands.strip("-"), int(pops), int(pushes), supported))
    return rows


_SUPPORTED = """
-    0 0 nop=02 label=09 popscope=1D returnvoid=47
-    0 1 pushnull=20 pushundefined=21 pushtrue=26 pushfalse=27 pushnan=28 newactivation=57 getglobalscope=64
-    1 0 throw=03 pop=29 pushscope=30 returnvalue=48
-    1 1 convert_i=73 convert_u=74 convert_d=75 convert_b=76 coerce_a=82 coerce_s=85 negate=90 increment=91
-    1 1 decrement=93 not=96 bitnot=97 increment_i=C0 decrement_i=C1
-    1 2 dup=2A
-    2 2 swap=2B
-    2 1 nextname=1E nextvalue=23 astypelate=87 add=A0 subtract=A1 multiply=A2 divide=A3 modulo=A4 lshift=A5
-    2 1 rshift=A6 bitand=A8 bitor=A9 equals=AB lessthan=AD lessequals=AE greaterthan=AF greaterequals=B0
-    2 1 istypelate=B3
o    0 0 jump=10
o    1 0 iftrue=11 iffalse=12
o    2 0 ifnlt=0C ifnle=0D ifngt=0E ifnge=0F ifeq=13 ifne=14 iflt=15 ifle=16 ifgt=17 ifge=18 ifstricteq=19
o    2 0 ifstrictne=1A
s    1 0 lookupswitch=1B
b    0 1 pushbyte=24 getscopeobject=65
u    0 0 kill=08 inclocal_i=C2 debugline=F0 debugfile=F1
u    0 1 pushshort=25 pushstring=2C pushint=2D pushdouble=2F newfunction=40 newcatch=5A getlocal=62
u    1 0 setlocal=63
u    1 1 newclass=58 getslot=6C
u    2 0 setslot=6D
uu   0 1 hasnext2=32
bubu 0 0 debug=EF
a    0 1 newobject=55 newarray=56
a    1 0 constructsuper=49
a    1 1 construct=42
a    2 1 call=41
m    0 1 findpropstrict=5D findproperty=5E getlex=60
m    1 1 getsuper=04 getproperty=66 deleteproperty=6A coerce=80
m    2 0 setsuper=05 setproperty=61 initproperty=68
ma   1 0 callsupervoid=4E callpropvoid=4F
ma   1 1 callsuper=45 callproperty=46 constructprop=4A
"""

_UNSUPPORTED = """
-    1 0 pushwith=1C
-    1 1 convert_s=70 convert_o=77 coerce_o=89 typeof=95 negate_i=C4
-    2 1 hasnext=1F urshift=A7 bitxor=AA strictequals=AC instanceof=B1 in=B4 add_i=C5 subtract_i=C6 multiply_i=C7
u    0 0 inclocal=92 declocal=94 declocal_i=C3
u    0 1 pushuint=2E pushnamespace=31
a    1 1 applytype=53
m    1 1 astype=86 istype=B2
ma   1 1 callproplex=4C
"""

_ALL = _rows(_SUPPORTED, True) + _rows(_UNSUPPORTED, False)
BY_NAME = {opcode.name: opcode for opcode in _ALL}
BY_CODE = {opcode.code: opcode for opcode in _ALL}

#: The one-byte forms for the registers 0 to 3 start at these codes.
SHORT_FORMS = {"getlocal": 0xD0, "setlocal": 0xD4}
SHORT_FORM_REGISTERS = 4
