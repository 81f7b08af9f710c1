package boot;

import haxe.macro.Context;
import haxe.macro.Type;

using haxe.macro.TypeTools;
using haxe.macro.TypedExprTools;

/** Rejects, at compile time, what the player would get wrong and the link step cannot see without types. **/
class Checks {
	public static function install():Void {
		Context.onGenerate(types -> for (type in types) switch type {
			case TInst(_.get() => checked, _):
				final constructors = checked.constructor == null ? [] : [checked.constructor.get()];
				for (field in checked.fields.get().concat(checked.statics.get()).concat(constructors))
					if (field.expr() != null)
						check(field.expr());
			default:
		});
	}

	static function check(expression:TypedExpr):Void {
		switch expression.expr {
			case TBinop(OpLt | OpLte | OpGt | OpGte, left, _) if (left.t.followWithAbstracts().toString() == "String"):
				Context.error("the player orders strings as numbers; use Reflect.compare", expression.pos);
			case TField(_, FAnon(_.get().name => "iterator")):
				Context.error("the player's arrays are not Iterable, which Lambda needs; loop over the array", expression.pos);
			default:
				expression.iter(check);
		}
	}
}
