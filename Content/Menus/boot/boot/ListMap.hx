package boot;

/**
	The body of every `Map`: keys and values in the order of adding. A script object will not do, since the names of its
	members ignore letter case. Look-ups are linear, in native code.
**/
abstract class ListMap<K, V> implements haxe.Constraints.IMap<K, V> {
	var keyList:Array<K> = [];
	var valueList:Array<V> = [];

	public function new() {}

	public function get(key:K):Null<V> {
		final index = keyList.indexOf(key);
		return index < 0 ? null : valueList[index];
	}

	public function set(key:K, value:V):Void {
		final index = keyList.indexOf(key);
		valueList[index < 0 ? keyList.push(key) - 1 : index] = value;
	}

	public function exists(key:K):Bool {
		return keyList.contains(key);
	}

	public function remove(key:K):Bool {
		final index = keyList.indexOf(key);
		if (index >= 0) {
			keyList.splice(index, 1);
			valueList.splice(index, 1);
		}
		return index >= 0;
	}

	public function clear():Void {
		keyList = [];
		valueList = [];
	}

	public abstract function copy():ListMap<K, V>;

	function copyTo<M:ListMap<K, V>>(copied:M):M {
		copied.keyList = keyList.copy();
		copied.valueList = valueList.copy();
		return copied;
	}

	public function keys():Iterator<K> {
		return keyList.copy().iterator();
	}

	public function iterator():Iterator<V> {
		return valueList.copy().iterator();
	}

	public function keyValueIterator():KeyValueIterator<K, V> {
		return new haxe.iterators.MapKeyValueIterator(this);
	}

	public function toString():String {
		return "{" + [for (i in 0...keyList.length) Std.string(keyList[i]) + " => " + Std.string(valueList[i])].join(", ") + "}";
	}
}
